/*
 * Reads a CV or an offer from the web, shows it in the program's screens and imports the CV shown.
 * AfficherCVWeb downloads the page, then fills the shared EtatCVWeb (address, photo, text) and the
 * card. ImporterCVWeb works from that state and the card, so it has to run after the page has been
 * read. The CV page, the photo and the offer each have their own downloader and progress flag,
 * with the answers handled in callbacks. Screens are reached through bound objects that may be
 * absent, hence the null tests and the fresh lookup of the card when an answer arrives.
 */
#include "web/lecturerecherche.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/conversions.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "cvanalysis/cvhtml.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/modtamsrow.h"
#include "data/ecriture.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/assistimport.h"
#include "web/interfacesrecherche.h"
#include "web/profilrecherche.h"
#include "web/telechargementrecherche.h"

namespace ModCVWeb {

namespace {

const QString kCRLFLecture = QStringLiteral("\r\n");

// Windows colour number of red, green, blue.
qint64 lectureRecherche_couleur(int r, int g, int b) {
  // Red is in the lowest byte: (255, 128, 5) gives 0x0580FF. The result is not negative for
  // components from 0 to 255, so it cannot be confused with the -1 that means "leave the colour".
  return qint64(r) | (qint64(g) << 8) | (qint64(b) << 16);
}

Telechargeur *lectureRecherche_telechargeur(int n) {
  // One downloader per kind, created at first use and owned by the application. QPointer turns
  // null if the object is destroyed, and the next call then makes a new one. `n` must be 0, 1 or
  // 2.
  static QPointer<Telechargeur> t[3];  // CV page, photo, offer
  if (!t[n]) t[n] = new Telechargeur(QCoreApplication::instance());
  return t[n];
}

// Returns a reference so that callers can set the flag as well as read it; the indexes are those
// of the downloaders.
bool &lectureRecherche_drapeau(int n) {
  static bool d[3] = {false, false, false};
  return d[n];
}

// The new candidate's node lit up, then back to white by steps of 100 ms.
void lectureRecherche_surligner(const QString &cle) {
  auto *minuterie = new QTimer(QCoreApplication::instance());
  minuterie->setInterval(100);
  // Shared because the step is copied into the connection: the direct call and the timer's calls
  // must advance the same counter.
  auto x = std::make_shared<int>(5);
  const auto etape = [cle, x, minuterie] {
    ArbreRecherche *a = ArbreCV();
    // Ends when the tree is gone or after the eleventh step. deleteLater is needed because this
    // code can be running from the timer's own signal.
    if (!a || *x > 255) {
      minuterie->stop();
      minuterie->deleteLater();
      return;
    }
    // The counter is the blue part and runs 5, 30, up to 255, while green goes from 128 to 252 at
    // half that pace: an orange that fades almost to white.
    const int vert = int(std::nearbyint(125.0 + *x / 2.0));
    a->definirFond(cle, lectureRecherche_couleur(255, vert, *x));
    *x += 25;
  };
  QObject::connect(minuterie, &QTimer::timeout, minuterie, etape);
  // The first colour is applied at once rather than after the first 100 ms.
  etape();
  minuterie->start();
}

}  // namespace

EtatCVWeb &etatCVWeb() {
  static EtatCVWeb e;
  return e;
}

// Reads a result title such as "Marie Dupont - Comptable - Lyon": the first word gives the first
// name, the second the last name in capitals, and the piece after the first " - " the job title.
// `ok` stays false for a text of five characters or fewer, or when the first piece has fewer than
// two words.
NomTitre NomDepuisTitre(const QString &texte) {
  NomTitre r;
  if (texte.size() <= 5) return r;
  const QStringList pieces = texte.split(QStringLiteral(" - "));
  const QStringList mots = pieces.at(0).split(u' ', Qt::SkipEmptyParts);
  if (mots.size() < 2) return r;
  r.ok = true;
  r.prenom = TraitementChaines::NomPropre(mots.at(0));
  r.nom = TraitementChaines::Majuscules(mots.at(1));
  r.avecTitre = pieces.size() > 1;
  if (r.avecTitre) r.titre = pieces.at(1);
  return r;
}

// The path is fixed, so each CV shown replaces the previous page file.
QString FichierPageCV() {
  return Plateforme::DossierTemp() + QStringLiteral("/Orvelle.html");
}

// Last and first names must match. The postcode separates two candidates only when both sides have
// one, which is why `cp` is bound twice: the second time tests whether it is empty. Returns the
// lowest number, or 0 when there is none.
qint64 CandidatSimilaire(const QString &nom, const QString &prenom, const QString &cp) {
  // A candidate the user may see: the page names no other service's.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num FROM CV"),
      Filtre(QStringLiteral("Nom = ? AND Prenom = ? AND (CP = ? OR ? = '' OR CP = '' OR CP IS "
                            "NULL)"),
             {nom, prenom, cp, cp})
          .et(Visibilite::Candidats()),
      QStringLiteral("ORDER BY Num"));
  const QVariant v = Sql::valeur(f.sql(), f.valeurs());
  return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}

void AfficherCVWeb(const QString &adresse) {
  CarteRecherche *carte = Carte();
  EtatCVWeb &e = etatCVWeb();
  e.AdresseCVWeb = AdresseSansContact(adresse);
  if (carte)
    carte->afficherHtml(
        QStringLiteral("<html><font face=arial color=grey>Chargement en cours...</font></html>"));
  // Raised before the download starts, so that the callback, whenever it comes, is the one to have
  // the last word on it.
  lectureRecherche_drapeau(0) = true;
  lectureRecherche_telechargeur(0)->Telecharger(e.AdresseCVWeb, [adresse](const Telechargement &t) {
    // Cleared first, so that no early return below leaves the reading marked as running.
    lectureRecherche_drapeau(0) = false;
    // Looked up again rather than captured: the card may have been closed or replaced during the
    // download.
    CarteRecherche *carte = Carte();
    if (!carte || !carte->presente()) return;
    if (!t.ok) {
      Systeme::LogError(QStringLiteral("ModCVWeb.AfficherCVWeb"), 0, t.erreur);
      carte->afficherHtml(QStringLiteral(
          "<html><font face=arial color=grey>Erreur de chargement du CV</font></html>"));
      return;
    }
    EtatCVWeb &e = etatCVWeb();
    const QString page = t.texte();
    // The region is preferred and completed with its label; the locality is used when the page
    // gives no region.
    QString lieu = ExtraireValeurPage(page, QStringLiteral("region"));
    e.AdressePhoto = ExtraireValeurPage(page, QStringLiteral("photo"));
    if (!lieu.isEmpty())
      lieu += u' ' + Fonctionnel::LibelleCP(lieu, QString());
    else
      lieu = ExtraireValeurPage(page, QStringLiteral("locality"));
    carte->definirIdentite(2, lieu);
    e.TexteCVWeb = TexteCVDePage(page);

    // The name and postcode come from the card, not from the page, so they must already be on the
    // card when the answer arrives.
    const qint64 similaire = CandidatSimilaire(carte->champ(QStringLiteral("Nom")),
                                               carte->champ(QStringLiteral("Prenom")),
                                               carte->champ(QStringLiteral("CP")));
    const QString html =
        ModTamsrow::CVenHTML(e.TexteCVWeb, -1, ModTamsrow::ContexteCV::duProgramme());
    const QString fichier = FichierPageCV();
    QFile::remove(fichier);
    // Written in UTF-8 and said so, like the card's own page.
    QFile f(fichier);
    // The bytes are prepared before writing so that their count can be compared with what was
    // written; a partial write is then logged as a failure.
    const QByteArray octets =
        (QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">") +
         PageCVWeb(adresse, e.AdressePhoto, html, similaire) + kCRLFLecture)
            .toUtf8();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size())
      Systeme::LogError(QStringLiteral("ModCVWeb.AfficherCVWeb"), 0, f.errorString());
    f.close();
    carte->afficherPage(fichier, e.TexteCVWeb);
    IndicateursCV ind = CalculerIndicateurs(
        e.TexteCVWeb, carte->champ(QStringLiteral("DateNaissance")), Horloge::aujourdhui());
    carte->afficherIndicateurs(ind);
    carte->etatCVWeb();
    // Comes after etatCVWeb, which empties fields of the card, so that the availability found in
    // the text remains. When none is found, the field is not touched.
    if (!ind.disponibilite.isEmpty())
      carte->definirChamp(QStringLiteral("Disponibilite"), ind.disponibilite);
  });
}

bool AffichageCVEnCours() {
  return lectureRecherche_drapeau(0);
}

QString NomRaccourci(const QString &prenom, const QString &nom) {
  return Plateforme::NettoyerNomFichier(prenom + u'-' + nom + QStringLiteral(".url"));
}

// Takes the text between the first and second dots: for a host made of "www", "exemple" and "fr",
// that is "exemple". An address without a dot gives an empty origin, and ImporterCVWeb then leaves
// OrigineCV unchanged.
QString OrigineDepuisAdresse(const QString &adresse) {
  if (!adresse.contains(u'.')) return QString();
  return adresse.split(u'.').value(1);
}

// The size is tested first, which avoids decoding tiny answers; larger ones must still decode as
// an image, so an HTML error page is refused.
bool PhotoValable(const QByteArray &octets) {
  if (octets.size() < 3000) return false;
  QImage image;
  return image.loadFromData(octets) && !image.isNull();
}

// Imports the CV last shown and returns the candidate's number, or 0 when none was created. The
// tree entry, shortcut, photo and origin come after the creation, and a problem with one of them
// does not change the number returned.
qint64 ImporterCVWeb() {
  CarteRecherche *carte = Carte();
  EtatCVWeb &e = etatCVWeb();
  const QString prenom = carte ? carte->champ(QStringLiteral("Prenom")) : QString();
  const QString nom = carte ? carte->champ(QStringLiteral("Nom")) : QString();
  const QString titre = carte ? carte->identite(1) : QString();
  e.TexteCVWeb.replace(QStringLiteral("&#xe7;"), QStringLiteral("ç"));
  e.TexteCVWeb.replace(QStringLiteral("&#xe9;"), QStringLiteral("é"));
  e.TexteCVWeb.replace(QStringLiteral("&#XE9;"), QStringLiteral("E"));

  AssistImport::Contexte ctx;  // a text without source file
  ctx.Message = Systeme::AnnonceParMessage();
  const AssistImport::Resultat r = AssistImport::AnalyseCV(e.TexteCVWeb, true, ctx);
  // Any status other than a creation stops here, before the tree or the folder is touched.
  if (!r.Statut.startsWith(QStringLiteral("Créé"))) return 0;
  // The number comes from the result itself, or from its record when the result has none; the
  // company number follows the same rule.
  const qint64 num =
      r.NumCandidat > 0 ? r.NumCandidat : r.Fiche[QStringLiteral("Num")].toLongLong();
  if (num <= 0) return 0;
  const qint64 numSoc =
      r.NumSocCandidat > 0 ? r.NumSocCandidat : r.Fiche[QStringLiteral("NumSoc")].toLongLong();

  const QString cle = QStringLiteral("s") + QString::number(num);
  if (ArbreRecherche *a = ArbreCV()) {
    // ajouter answers false when the key exists, so the "Brouillon" entry is coloured and unfolded
    // only when it has just been added.
    if (a->ajouter(QString(), QStringLiteral("Brouillon"), QStringLiteral("Brouillon"), 6))
      a->decorer(QStringLiteral("Brouillon"), 0xDD7755, true, false);
    a->ajouter(QStringLiteral("Brouillon"), cle,
               nom + u' ' + prenom + QStringLiteral(" - ") + ModTamsrow::AbregerFonction(titre, 0),
               2);
    // -1 keeps the entry's colour; the candidate is shown in bold.
    a->decorer(cle, -1, false, true);
  }

  // The shortcut to the page, inside the candidate's folder whatever the names hold.
  if (numSoc > 0) {
    const QString dossier = PiecesJointes::DossierSociete(numSoc);
    if (PiecesJointes::CreerDossier(dossier)) {
      QString erreur;
      const QString raccourci = Plateforme::CheminDansDossier(dossier, NomRaccourci(prenom, nom));
      if (!Systeme::EcrireFichier(raccourci,
                                  QStringLiteral("[InternetShortcut]") + kCRLFLecture +
                                      QStringLiteral("URL=") + e.AdresseCVWeb,
                                  0, &erreur))
        Systeme::LogError(QStringLiteral("ModCVWeb.ImporterCVWeb"), 0, erreur);
      if (!e.AdressePhoto.isEmpty()) {
        // The address was taken from HTML, where "&" is written "&amp;"; removing "amp;" restores
        // the separators. This works on a copy, so the shared state keeps the address as read.
        const QString photo = QString(e.AdressePhoto).remove(QStringLiteral("amp;"));
        const QString fichier =
            Plateforme::CheminDansDossier(dossier, QStringLiteral("image1.jpg"));
        // The photo arrives after this function has returned. The callback captures the file path
        // alone, so showing another CV meanwhile does not send the picture to the wrong folder.
        lectureRecherche_drapeau(1) = true;
        lectureRecherche_telechargeur(1)->Telecharger(photo, [fichier](const Telechargement &t) {
          lectureRecherche_drapeau(1) = false;
          // A small answer is an empty or placeholder picture: no file then.
          if (!t.ok || !PhotoValable(t.octets)) {
            // Also removes an image1.jpg left from before, so the folder does not keep a picture
            // that this import did not bring.
            QFile::remove(fichier);
            return;
          }
          QFile f(fichier);
          if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
              f.write(t.octets) != t.octets.size())
            Systeme::LogError(QStringLiteral("ModCVWeb.ImporterCVWeb"), 0, f.errorString());
        });
      }
    }
  }

  const QString origine = OrigineDepuisAdresse(e.AdresseCVWeb);
  if (!origine.isEmpty())
    Fiches::Candidats().modifierTous({{QStringLiteral("OrigineCV"), origine}},
                                     Filtre(QStringLiteral("Num = ?"), {num}));
  // Called even without a tree, since the first step checks for it and ends the timer.
  lectureRecherche_surligner(cle);
  return num;
}

bool PhotoEnCours() {
  return lectureRecherche_drapeau(1);
}

// Downloads an offer and opens it in a new offer card. The open card is closed only once the new
// text is known to be readable, not expired and not empty, so a failed reading leaves it in place.
void AfficherOffreWeb(const QString &adresse) {
  lectureRecherche_drapeau(2) = true;
  lectureRecherche_telechargeur(2)->Telecharger(adresse, [adresse](const Telechargement &t) {
    lectureRecherche_drapeau(2) = false;
    if (!t.ok) {
      Systeme::LogError(QStringLiteral("ModCVWeb.AfficherOffreWeb"), 0, t.erreur);
      Systeme::AfficherMessage(QStringLiteral("Problème de lecture de l'offre"));
      return;
    }
    bool expiree = false;
    const QString texte = EpurerOffre(Systeme::HtmlVersTexte(t.texte()), &expiree);
    if (expiree) {
      Systeme::AfficherMessage(QStringLiteral("Offre expirée"));
      return;
    }
    if (texte.isEmpty()) return;
    // The card open closes through its own rules (it may offer to save a changed offer).
    if (QWidget *ancienne = Ecrans::SiCharge(QStringLiteral("FormAO"))) {
      // The card is kept when Form_Unload could be called and answered false; it is then brought
      // to the front and the downloaded offer is dropped.
      QVariant libre;
      // "Annuler" (or a save that failed) keeps the card with its offer.
      if (Ecrans::Appeler(ancienne, "Form_Unload", {}, &libre) && !libre.toBool()) {
        Ecrans::Devant(QStringLiteral("FormAO"));
        return;
      }
      Ecrans::Decharger(QStringLiteral("FormAO"));
    }
    QWidget *ao = Ecrans::Devant(QStringLiteral("FormAO"));
    if (!ao) return;
    Ecrans::Appeler(ao, "EcrireChamp", {QStringLiteral("TexteOriginal"), texte});
    Ecrans::Appeler(ao, "EcrireChamp", {QStringLiteral("Remarques"), adresse});
  });
}

bool LectureOffreEnCours() {
  return lectureRecherche_drapeau(2);
}

// --- the screens' objects -----------------------------------------------------------------------

namespace {
// Owns the trees for the life of the program: 0 is the candidate tree, 1 the offer tree.
std::unique_ptr<ArbreRecherche> &lectureRecherche_arbre(int n) {
  static std::unique_ptr<ArbreRecherche> a[2];
  return a[n];
}
std::unique_ptr<CarteRecherche> &lectureRecherche_carte() {
  static std::unique_ptr<CarteRecherche> c;
  return c;
}
// Binds `op` to the object held (unbinds it for none).
template <class T>
void lectureRecherche_lier(Operation<T *()> &op, const std::unique_ptr<T> &objet) {
  // The operation gets a plain pointer while the static unique_ptr keeps ownership, so the binding
  // has to be redone each time the object is replaced.
  if (objet)
    op.Lier([o = objet.get()] { return o; });
  else
    op.Delier();
}
}  // namespace

Operation<ArbreRecherche *()> ArbreCVLie("ModCVWeb::ArbreCV", nullptr);
Operation<ArbreRecherche *()> ArbreAOLie("ModCVWeb::ArbreAO", nullptr);
Operation<CarteRecherche *()> CarteLiee("ModCVWeb::Carte", nullptr);

void DefinirArbreCV(std::unique_ptr<ArbreRecherche> arbre) {
  // The assignment destroys the previous object while the operation still refers to it, so the
  // rebinding must follow immediately. DefinirArbreAO and DefinirCarte keep the same order.
  lectureRecherche_arbre(0) = std::move(arbre);
  lectureRecherche_lier(ArbreCVLie, lectureRecherche_arbre(0));
}
void DefinirArbreAO(std::unique_ptr<ArbreRecherche> arbre) {
  lectureRecherche_arbre(1) = std::move(arbre);
  lectureRecherche_lier(ArbreAOLie, lectureRecherche_arbre(1));
}
void DefinirCarte(std::unique_ptr<CarteRecherche> carte) {
  lectureRecherche_carte() = std::move(carte);
  lectureRecherche_lier(CarteLiee, lectureRecherche_carte());
}
ArbreRecherche *ArbreCV() {
  // Answers nullptr while nothing is bound, instead of calling an empty operation; callers must
  // test the result.
  return ArbreCVLie ? ArbreCVLie() : nullptr;
}
ArbreRecherche *ArbreAO() {
  return ArbreAOLie ? ArbreAOLie() : nullptr;
}
CarteRecherche *Carte() {
  return CarteLiee ? CarteLiee() : nullptr;
}

}  // namespace ModCVWeb
