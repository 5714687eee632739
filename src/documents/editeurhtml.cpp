#include "documents/editeurhtml.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "common/fichiers.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "documents/commandesediteur.h"
#include "ui/pageweb.h"

EditeurHtml::EditeurHtml(const QString &nomFenetre, QWidget *parent) : QWidget(parent) {
  m_dossier = Plateforme::DossierTemp() + QStringLiteral("/editeur-") +
              Plateforme::NettoyerNomFichier(nomFenetre, 60);
  QDir().mkpath(m_dossier);
  // The page shipped with the program, copied over the working copy at each opening.
  const QString source = Plateforme::DossierPartage() + QStringLiteral("/DHTML.html");
  QFile::remove(CheminPage());
  if (!QFile::copy(source, CheminPage()))
    Systeme::LogError(QStringLiteral("EditeurHtml"), 0,
                      QStringLiteral("Page d'édition introuvable : ") + source);
  auto *l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  m_page = new PageWeb(this);
  m_page->setObjectName(QStringLiteral("HTMLED"));
  l->addWidget(m_page);
  connect(
      m_page, &PageWeb::Charge, this,
      [this](bool ok) {
        if (!m_occupe || !m_enCours.charger) return;
        m_pageOuverte = ok;
        finir(m_enCours, ok);
      },
      Qt::QueuedConnection);
}

EditeurHtml::~EditeurHtml() = default;

QString EditeurHtml::CheminPage() const {
  return m_dossier + QStringLiteral("/DHTML.html");
}
QString EditeurHtml::CheminContenu() const {
  return m_dossier + QStringLiteral("/email.html");
}
QString EditeurHtml::CheminPrevisu() const {
  return m_dossier + QStringLiteral("/previsu.html");
}

QString EditeurHtml::LitteralJs(const QString &texte) {
  const QByteArray j = QJsonDocument(QJsonArray{texte}).toJson(QJsonDocument::Compact);
  // ["..."] -> "..."; the line separators JSON leaves raw end a JavaScript string.
  QString s = QString::fromUtf8(j.mid(1, j.size() - 2));
  s.replace(QChar(0x2028), QLatin1String("\\u2028"));
  s.replace(QChar(0x2029), QLatin1String("\\u2029"));
  return s;
}

bool EditeurHtml::Charger(const QString &html) {
  QString erreur;
  if (!Systeme::EcrireTexte(CheminContenu(), CommandesEditeur::DeclarationUtf8(html), &erreur)) {
    Systeme::LogError(QStringLiteral("EditeurHtml.Charger"), 0, erreur);
    return false;
  }
  Etape e;
  e.charger = true;
  ajouter(e);
  return true;
}

void EditeurHtml::Lire(std::function<void(const QString &)> rappel) {
  Executer(QStringLiteral("ChargerContenu()"), [rappel](const QVariant &v) {
    if (rappel) rappel(v.toString());
  });
}

void EditeurHtml::Modifie(std::function<void(bool)> rappel) {
  QPointer<EditeurHtml> moi(this);
  Lire([moi, rappel](const QString &html) {
    if (moi && rappel) rappel(html != moi->m_reference);
  });
}

namespace {

// The answer `demander` hands to its callback, waited for with events running (user input
// held); `defaut` when none came within `delaiMs`. The page may still answer after that: the
// callback then finds the wait over, it never reaches the caller's stack.
template <typename T, typename Demande>
T attendreReponse(Demande demander, int delaiMs, T defaut) {
  struct Attente {
    std::optional<T> reponse;
    QPointer<QEventLoop> boucle;
  };
  const auto attente = std::make_shared<Attente>();
  QEventLoop boucle;
  attente->boucle = &boucle;
  demander([attente](const T &reponse) {
    if (!attente->boucle) return;  // too late
    attente->reponse = reponse;
    attente->boucle->quit();
  });
  if (!attente->reponse) {
    QTimer::singleShot(delaiMs, &boucle, &QEventLoop::quit);
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
  }
  attente->boucle = nullptr;
  return attente->reponse.value_or(std::move(defaut));
}

}  // namespace

bool EditeurHtml::ModifieAttendu(int delaiMs) {
  return attendreReponse<bool>([this](auto rappel) { Modifie(rappel); }, delaiMs, true);
}

QString EditeurHtml::LireAttendu(int delaiMs) {
  return attendreReponse<QString>([this](auto rappel) { Lire(rappel); }, delaiMs, QString());
}

void EditeurHtml::Executer(const QString &script, std::function<void(const QVariant &)> rappel) {
  Etape e;
  e.script = script;
  e.rappel = std::move(rappel);
  ajouter(e);
}

void EditeurHtml::Commande(const QString &commande, const QString &valeur) {
  Executer(QStringLiteral("editor.document.execCommand(%1,0,%2);")
               .arg(LitteralJs(commande), LitteralJs(valeur)));
}

void EditeurHtml::CommandeSansValeur(const QString &commande) {
  Executer(QStringLiteral("editor.document.execCommand(%1);").arg(LitteralJs(commande)));
}

void EditeurHtml::InsererHtml(const QString &html) {
  Executer(QStringLiteral("InsererHtml(%1)").arg(LitteralJs(html)));
}

void EditeurHtml::InsererTexte(const QString &texte) {
  Executer(QStringLiteral("InsererTexte(%1)").arg(LitteralJs(texte)));
}

void EditeurHtml::Copier() {
  m_page->Copier();
}

void EditeurHtml::Coller() {
  m_page->Coller();
}

void EditeurHtml::ajouter(Etape e) {
  if (m_dansRappel) {
    // A step added by a callback (read, change, load back) comes before the later commands.
    m_ajoutsRappel.append(std::move(e));
    return;
  }
  m_file.enqueue(std::move(e));
  suivante();
}

void EditeurHtml::suivante() {
  if (m_occupe) return;
  if (m_file.isEmpty()) {
    emit Pret();
    return;
  }
  m_enCours = m_file.dequeue();
  m_occupe = true;
  if (m_enCours.charger) {
    m_essaiOuverture = true;
    m_page->AfficherFichier(CheminPage());
    return;
  }
  if (!m_pageOuverte && m_essaiOuverture) {
    // The page could not be opened: the script has nothing to run in.
    const Etape e = m_enCours;
    QMetaObject::invokeMethod(
        this, [this, e] { finir(e, QVariant()); }, Qt::QueuedConnection);
    return;
  }
  if (!m_pageOuverte) {
    // Nothing to run a script in yet: the page opens with the current text first.
    m_file.prepend(m_enCours);
    m_enCours = Etape{true, QString(), {}};
    if (!QFile::exists(CheminContenu()))
      Systeme::EcrireTexte(CheminContenu(), QStringLiteral("<html></html>"));
    m_essaiOuverture = true;
    m_page->AfficherFichier(CheminPage());
    return;
  }
  QPointer<EditeurHtml> moi(this);
  const Etape e = m_enCours;
  // The result is handed on from the program's own event loop, not from inside the web
  // engine's callback: a callback may run events (a print preview) that the engine must serve.
  m_page->ExecuterScript(e.script, [moi, e](const QVariant &v) {
    if (!moi) return;
    QTimer::singleShot(0, moi.data(), [moi, e, v] {
      if (moi) moi->finir(e, v);
    });
  });
}

void EditeurHtml::finir(const Etape &e, const QVariant &resultat) {
  // Still busy while the callback runs: the steps it adds, and the callers that wait for the
  // surface, wait for the callback's own work (a print preview runs events meanwhile).
  QPointer<EditeurHtml> moi(this);
  if (e.rappel) {
    const bool avant = m_dansRappel;
    m_dansRappel = true;
    e.rappel(resultat);
    if (!moi) return;
    m_dansRappel = avant;
    if (!avant)
      while (!m_ajoutsRappel.isEmpty()) m_file.prepend(m_ajoutsRappel.takeLast());
  }
  // (`e` may be the step under way, which is reset below.)
  const bool charge = e.charger && resultat.toBool();
  m_occupe = false;
  m_enCours = Etape{};
  // The text as loaded, before any later step: what Modifie() compares with.
  if (charge) {
    Etape reference;
    reference.script = QStringLiteral("ChargerContenu()");
    reference.rappel = [moi](const QVariant &v) {
      if (moi) moi->m_reference = v.toString();
    };
    m_file.prepend(reference);
  }
  suivante();
}
