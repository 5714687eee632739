// The merge's context: the sender and settings of the running program, and the parts the
// loaded screens give through the registry.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "documents/fusion.h"

namespace Fusion {

// Builds the Contexte that a merge works from, at two depths. ContexteDonnees fills in the
// numbers, the sender and the settings; ContexteEcrans starts from it, then adds the callbacks and
// the parts that loaded screens return from their PartieFusion method. ControlesDe and
// LireControles write and read the same form, a list of name and text pairs held in a QVariant.
// AttendreDocumentFinance is passed on as the callback that opens the finance window, and it waits
// in a nested event loop until that window goes away.
Expediteur Expediteur::duProgramme() {
  auto p = [](const char *cle) { return Parametres::Valeur(QString::fromLatin1(cle)); };
  Expediteur e;
  e.utilisateur = principale().Utilisateur;
  e.signature = p("MaSignature");
  e.raisonSociale = p("RaisonSociale");
  e.adresse1 = p("Adresse1");
  e.adresse2 = p("Adresse2");
  e.cp = p("CP");
  e.ville = p("Ville");
  e.email = p("MonEmail");
  e.siret = p("Siret");
  e.naf = p("Naf");
  e.telephone = p("Telephone");
  e.fax = p("Fax");
  e.detail = p("Detail");
  e.rib = p("Rib");
  e.siteWeb = p("SiteWeb");
  return e;
}

Reglages Reglages::duProgrammeCourant() {
  Reglages r;
  const QString choix = Parametres::Valeur(QStringLiteral("ChoixMEF"));
  // An empty setting leaves the default that Reglages gives choixMEF, rather than replacing it
  // with an empty text.
  if (!choix.isEmpty()) r.choixMEF = choix;
  r.couleurCV = Parametres::Valeur(QStringLiteral("CouleurCV"));
  // Only the exact text "1" turns this on; an empty value or "true" leaves it off.
  r.anteChrono = Parametres::Valeur(QStringLiteral("AnteChrono")) == QLatin1String("1");
  r.chemin = principale().Chemin;
  r.dossierImages = Plateforme::DossierPartage() + QStringLiteral("/images");
  r.duProgramme = true;
  return r;
}

Contexte ContexteDonnees(qint32 numSoc, qint32 numContact, qint32 numCV) {
  Contexte c;
  c.numSoc = numSoc;
  c.numContact = numContact;
  c.numCV = numCV;
  c.expediteur = Expediteur::duProgramme();
  c.reglages = Reglages::duProgrammeCourant();
  c.numAO = principale().NumAO;
  return c;
}

namespace {

// Gives nullopt for a null window or a failed call. A call that succeeds without returning a map
// gives an empty map, so callers then read empty texts.
std::optional<QVariantMap> partie(QWidget *ecran) {
  QVariant r;
  if (!ecran || !Ecrans::Appeler(ecran, "PartieFusion", {}, &r)) return std::nullopt;
  return r.toMap();
}

QString texte(const QVariantMap &m, const char *cle) {
  return m.value(QString::fromLatin1(cle)).toString();
}

// Multi-line controls give their lines with LF; the merge writes CR LF pairs as "<br>".
QString lignesCRLF(QString t) {
  // Existing pairs are reduced to LF first, so that "a\r\nb\nc" ends as "a\r\nb\r\nc"; replacing
  // LF directly would turn the first break into "\r\r\n".
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t.replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace

// A part whose screen is absent or does not answer stays unset, and phases test for that:
// PhaseFinance, for example, reads stored documents when finance is unset.
Contexte ContexteEcrans(qint32 numSoc, qint32 numContact, qint32 numCV, Systeme::Question demander,
                        Systeme::Annonce annoncer) {
  Contexte c = ContexteDonnees(numSoc, numContact, numCV);
  c.demander = std::move(demander);
  c.annoncer = std::move(annoncer);
  // Without a finance window of its own (a placeholder), no document can be created.
  if (Ecrans::EstEnregistre(QStringLiteral("FormDetailFinance")))
    c.creerDocumentFinance = &AttendreDocumentFinance;
  // The company card is the program's current company whether or not it is in front.
  if (auto p = partie(Systeme::FeuilleChargee(QStringLiteral("FormProspect"))))
    c.fiche = FicheSociete{texte(*p, "Num"), LireControles(p->value(QStringLiteral("Controles")))};
  // Unlike the company card, the action, candidate, finance and letter windows must also pass
  // FeuilleVisible; a loaded window that fails it adds nothing.
  if (Systeme::FeuilleVisible(QStringLiteral("FormAction")))
    if (auto p = partie(Systeme::FeuilleChargee(QStringLiteral("FormAction"))))
      c.action = FicheAction{texte(*p, "JourJ"), texte(*p, "Heure"), texte(*p, "TypedAction"),
                             texte(*p, "TexteAction")};
  if (Systeme::FeuilleVisible(QStringLiteral("FormCV"))) {
    QWidget *fenetre = Systeme::FeuilleChargee(QStringLiteral("FormCV"));
    if (auto p = partie(fenetre)) {
      FenetreCandidat f;
      f.num = texte(*p, "Num");
      f.numSoc = texte(*p, "NumSoc");
      f.numContact = texte(*p, "NumContact");
      f.contenuCV = texte(*p, "ContenuCV");
      f.controles = LireControles(p->value(QStringLiteral("Controles")));
      // The function below may run after the window is destroyed. The QPointer is then null,
      // partie gives nullopt and the page is an empty text.
      QPointer<QWidget> ecran(fenetre);
      // The fields above are a snapshot taken now, while the page is read from the window at each
      // call.
      f.page = [ecran]() -> QString {
        std::optional<QVariantMap> m = partie(ecran);
        if (!m) return QString();
        // The merged page carries no search highlighting: draw it again without.
        if (!texte(*m, "MotsEnGras").isEmpty()) {
          // The property must be cleared before the redraw, and the map read again after it,
          // because the first map still holds the highlighted page. The window itself stays
          // without highlighting.
          ecran->setProperty("MotsEnGras", QString());
          Ecrans::Appeler(ecran, "AfficherImageCV");
          m = partie(ecran);
          if (!m) return QString();
        }
        return texte(*m, "PageHtml");
      };
      c.candidat = f;
    }
  }
  if (Systeme::FeuilleVisible(QStringLiteral("FormDetailFinance")))
    if (auto p = partie(Systeme::FeuilleChargee(QStringLiteral("FormDetailFinance"))))
      c.finance = FenetreFinance{LireControles(p->value(QStringLiteral("Controles")))};
  if (Systeme::FeuilleVisible(QStringLiteral("FormEnvoiCourrier")))
    if (auto p = partie(Systeme::FeuilleChargee(QStringLiteral("FormEnvoiCourrier"))))
      c.courrier = FenetreCourrier{texte(*p, "NomModele")};
  return c;
}

QVariantList ControlesDe(const QWidget *ecran) {
  QVariantList l;
  if (!ecran) return l;
  for (const QWidget *w : ecran->findChildren<const QWidget *>()) {
    const QString nom = w->objectName();
    // A control is looked up by its name, so an unnamed one could not be found; the "qt_" prefix
    // marks children that Qt creates for its own use.
    if (nom.isEmpty() || nom.startsWith(QLatin1String("qt_"))) continue;
    // Tells a control with an empty text, which is listed, from a widget with no text to give,
    // which is left out.
    std::optional<QString> t;
    if (auto *e = qobject_cast<const QLineEdit *>(w)) {
      // The edit box inside a list or a spin box answers through its owner.
      if (qobject_cast<const QComboBox *>(w->parentWidget()) ||
          qobject_cast<const QAbstractSpinBox *>(w->parentWidget()))
        continue;
      t = e->text();
    } else if (auto *e = qobject_cast<const QTextEdit *>(w)) {
      t = lignesCRLF(e->toPlainText());
    } else if (auto *e = qobject_cast<const QPlainTextEdit *>(w)) {
      t = lignesCRLF(e->toPlainText());
    } else if (auto *e = qobject_cast<const QComboBox *>(w)) {
      t = e->currentText();
    } else if (auto *e = qobject_cast<const QAbstractSpinBox *>(w)) {
      t = e->text();
    } else if (auto *e = qobject_cast<const QGroupBox *>(w)) {
      t = e->title();
    } else if (w->metaObject()->indexOfProperty("Text") >= 0) {
      // Property names are case-sensitive: this takes widgets whose class declares "Text", not the
      // "text" of a QLabel or a button.
      t = w->property("Text").toString();
    }
    if (t) l << QVariant(QStringList{nom, *t});
  }
  return l;
}

Controles LireControles(const QVariant &liste) {
  Controles r;
  // A missing or invalid value converts to an empty list, hence no controls. Entries with fewer
  // than two texts or an empty name are skipped.
  for (const QVariant &e : liste.toList()) {
    const QStringList paire = e.toStringList();
    if (paire.size() >= 2 && !paire.at(0).isEmpty()) r << Controle{paire.at(0), paire.at(1)};
  }
  return r;
}

namespace {

// Ends the wait when the watched window is hidden or closed.
class GuetteurFermeture : public QObject {
 public:
  explicit GuetteurFermeture(QEventLoop *boucle) : m_boucle(boucle) {}

 protected:
  // The event is only observed: the base class returns false, so the window still receives its
  // Hide or Close.
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Hide || e->type() == QEvent::Close) m_boucle->quit();
    return QObject::eventFilter(o, e);
  }

 private:
  // Not owned; the loop must outlive this filter, which holds because the loop is declared first
  // in AttendreDocumentFinance.
  QEventLoop *m_boucle;
};

// The nested loop keeps delivering events, so another merge can ask for a document during a wait;
// this flag makes that second request return false at once.
bool g_attenteEnCours = false;

}  // namespace

// True says that the wait took place, whatever was done in the window, and PhaseFinance passes it
// on to start the merge again. False means there was no wait.
bool AttendreDocumentFinance(const QString &raisonSociale) {
  if (g_attenteEnCours) return false;
  QPointer<QWidget> fenetre = Ecrans::Devant(QStringLiteral("FormDetailFinance"));
  if (!fenetre) return false;
  fenetre->setProperty("Soc", raisonSociale);
  if (!fenetre->isVisible()) return false;
  g_attenteEnCours = true;
  QEventLoop boucle;
  GuetteurFermeture guetteur(&boucle);
  fenetre->installEventFilter(&guetteur);
  QObject::connect(fenetre, &QObject::destroyed, &boucle, &QEventLoop::quit);
  if (QCoreApplication *app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, &boucle, &QEventLoop::quit);
  // Hidden between the check and the loop: the first pass ends the wait.
  QTimer::singleShot(0, &boucle, [&boucle, fenetre] {
    if (!fenetre || !fenetre->isVisible()) boucle.quit();
  });
  boucle.exec();
  // The pointer is null here if the window was destroyed during the wait, one of the events that
  // end it.
  if (fenetre) fenetre->removeEventFilter(&guetteur);
  g_attenteEnCours = false;
  return true;
}

}  // namespace Fusion
