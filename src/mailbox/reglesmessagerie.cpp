/*
 * Holds the fixed rules of the mailbox window: its folder table, the geometry of its panels and
 * icons, the users list and the texts and HTML it shows, sends or prints. The functions work from
 * their arguments and constant tables built on first use, and none touches a widget. The folder
 * table feeds the captions, the title test and the row positions, so its order is also the order
 * on screen. Sizes measured by the caller go into the layout function and come back as rectangles.
 * The reply, forward and print pages share one escaping helper, and the progress reader takes its
 * step from the text of the run's tracking file.
 */
#include "mailbox/reglesmessagerie.h"

#include <algorithm>

#include "data/visibilite.h"
#include "events/evenement.h"
#include "imports/candidaturesemail.h"

namespace ReglesMessagerie {

namespace {

// Rows of the folder panel: one folder every 240 twips, 285 around a group's title.
constexpr int reglesMessagerie_hautPremierTitre = 1095;
constexpr int reglesMessagerie_pasDossier = 240;
constexpr int reglesMessagerie_pasTitre = 285;

}  // namespace

// The index identifies a folder and is not its position: 12 stands in the fourth row. Group titles
// take indexes from the same series (0, 4, 9, 10, 14), so a new row needs a number that is still
// free. Moving or adding a row shifts the rows below it through PlaceLibelle.
const QList<Dossier> &Dossiers() {
  static const QList<Dossier> d = {
      {0, QStringLiteral("Dossiers de messagerie"), true},
      {1, QStringLiteral("Messages reçus"), false},
      {2, QStringLiteral("Messages envoyés"), false},
      {12, QStringLiteral("Accusés de réception"), false},
      {3, QStringLiteral("Courriers indésirables"), false},
      {4, QStringLiteral("Dossiers de téléphonie"), true},
      {5, QStringLiteral("Appels reçus"), false},
      {6, QStringLiteral("Appels émis"), false},
      {9, QStringLiteral("Dossiers courrier postal"), true},
      {8, QStringLiteral("Courriers imprimés"), false},
      {10, QStringLiteral("Dossiers texto"), true},
      {7, QStringLiteral("Texto émis"), false},
      {11, QStringLiteral("Texto reçus (Par Email)"), false},
      {14, QStringLiteral("Dossiers actions"), true},
      {15, QStringLiteral("Bon de commande / Devis"), false},
      {13, QStringLiteral("Facturation / Règlement"), false},
      {16, QStringLiteral("Rendez-vous / Entretien"), false},
      {17, QStringLiteral("Evènement"), false},
      {18, QStringLiteral("Divers"), false},
  };
  return d;
}

// Titles are found as well as folders; an unknown index gives a null string.
QString LibelleDossier(int index) {
  for (const Dossier &d : Dossiers())
    if (d.index == index) return d.libelle;
  return {};
}

bool EstTitre(int index) {
  for (const Dossier &d : Dossiers())
    if (d.index == index) return d.titre;
  return false;
}

// Folder 11 is left out although its label mentions Email: it lists events. IconeAgit relies on
// this test for the delete icon.
bool EstDossierMail(int index) {
  return index == 1 || index == 3 || index == 5 || index == 12;
}

// Walks the table from the top, adding a step before each row but the first. The larger step
// applies both before a title and just after one. Folder 1 follows title 0, so it stands at 1095 +
// 285 = 1380; folder 2 at 1620, folder 12 at 1860, folder 3 at 2100, and title 4 at 2385.
PlaceDossier PlaceLibelle(int index) {
  int haut = reglesMessagerie_hautPremierTitre;
  bool precedentTitre = false;
  bool premier = true;
  for (const Dossier &d : Dossiers()) {
    if (!premier)
      haut += (d.titre || precedentTitre) ? reglesMessagerie_pasTitre : reglesMessagerie_pasDossier;
    premier = false;
    precedentTitre = d.titre;
    if (d.index == index) {
      PlaceDossier p;
      p.gauche = d.titre ? (index == 4 ? 480 : 420) : 660;
      p.haut = haut;
      return p;
    }
  }
  return {};
}

// Icons are numbered from 1, hence the shift by one into the table; a number out of range gives 0.
int GaucheIcone(int icone) {
  static const int gauches[NbIcones] = {60, 1200, 2430, 3405, 4500, 5745, 6975, 8145};
  return icone >= 1 && icone <= NbIcones ? gauches[icone - 1] : 0;
}

// The plain name is the hovered picture and the B suffix the resting one: icon 3 gives
// MenuMail3.bmp under the mouse and MenuMail3B.bmp otherwise.
QString FichierIcone(int icone, bool survolee) {
  return QStringLiteral("MenuMail") + QString::number(icone) +
         (survolee ? QString() : QStringLiteral("B")) + QStringLiteral(".bmp");
}

// Icon numbers follow the order of BulleIcone. Replying needs folder 1, 3 or 12; forwarding also
// accepts the sent folder 2; deleting accepts folder 5 as well, where the first two do nothing.
// Icons 3 and 5 to 8 act in every folder.
bool IconeAgit(int icone, int dossier) {
  switch (icone) {
    case 1:
      return dossier == 1 || dossier == 3 || dossier == 12;
    case 2:
      return dossier == 1 || dossier == 2 || dossier == 3 || dossier == 12;
    case 4:
      return EstDossierMail(dossier);
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
      return true;
    default:
      return false;
  }
}

QString BulleIcone(int icone) {
  static const QStringList bulles = {
      QStringLiteral("Répondre"),
      QStringLiteral("Transférer"),
      QStringLiteral("Imprimer"),
      QStringLiteral("Supprimer définitivement"),
      QStringLiteral("Relever et intégrer les Emails"),
      QStringLiteral("Changer la disposition"),
      QStringLiteral("Paramètres"),
      QStringLiteral("Importer les sociétés des Emails reçus dans la messagerie locale"),
  };
  return icone >= 1 && icone <= NbIcones ? bulles.at(icone - 1) : QString();
}

const QList<ItemParametres> &MenuParametres() {
  static const QList<ItemParametres> m = {
      {"MenuParamMail", QStringLiteral("Paramètres de messagerie"), 9},
      {"MenuParamTel", QStringLiteral("Paramètres de téléphonie"), 5},
      {"MenuParamSMS", QStringLiteral("Paramètres de SMS"), 6},
      {"TR01", QStringLiteral("-"), 0},
      {"MemnuParamAnalyseMails", QStringLiteral("Analyse des Emails"), 10},
  };
  return m;
}

Disposition Disposer(const Mesures &m) {
  Disposition d;
  d.largeurBandeau = m.largeur;
  // Taken from the real height and floored at zero, so a very low window gives an empty users list
  // instead of a negative height.
  d.hauteurUtilisateurs = std::max(0, m.hauteur - m.hautUtilisateurs - 600);
  // The list and the reading frame are computed on at least 5000 by 5000, while the banner, the
  // candidate buttons and the links keep the real width.
  const int largeur = std::max(m.largeur, 5000);
  const int hauteur = std::max(m.hauteur, 5000);
  const int hautListe = 1365;
  const int gaucheListe = 2800;
  int cadreGauche = 0, cadreHaut = 0, cadreLargeur = 0, listeLargeur = 0, listeHauteur = 0;
  // Side by side, the list ends exactly where the frame begins: for a width of 20000 the frame is
  // 10000 wide from 9700, and the list 6900 wide from 2800. In the other layout the list takes a
  // third of the height and the frame starts directly under it.
  if (m.vueEnLigne == 0) {
    cadreHaut = 1000;
    cadreLargeur = largeur / 2;
    listeLargeur = largeur - cadreLargeur - 3100;
    listeHauteur = hauteur - hautListe - 620;
    cadreGauche = largeur - cadreLargeur - 300;
  } else {
    cadreGauche = 2800;
    listeHauteur = hauteur / 3;
    cadreHaut = hautListe + listeHauteur;
    listeLargeur = largeur - 3200;
    cadreLargeur = largeur - cadreGauche - 300;
  }
  // The candidate buttons: 2535 x 300 each, 60 apart.
  constexpr int kGaucheLiens = 9615, kLiensMin = 4000, kLargeurBouton = 2535, kHauteurBouton = 300,
                kEcart = 60;
  const int gaucheBoutons = m.largeur - kLargeurBouton - kEcart;
  // The buttons stay in the banner, one above the other, only while the links keep 4000 beside
  // them. That holds from a width of 16270: the buttons start at 13675 and the links get 13675 -
  // 60 - 9615 = 4000.
  if (gaucheBoutons - kEcart - kGaucheLiens >= kLiensMin) {
    d.bouton1 = QRect(gaucheBoutons, 0, kLargeurBouton, kHauteurBouton);
    d.bouton2 = QRect(gaucheBoutons, 360, kLargeurBouton, kHauteurBouton);
    d.largeurLiens = gaucheBoutons - kEcart - kGaucheLiens;
  } else {
    // Otherwise the buttons sit side by side at the frame's top right, the first one on the left,
    // and the links run on to the window's edge.
    const int droite = cadreGauche + cadreLargeur;
    d.bouton2 = QRect(droite - kLargeurBouton, cadreHaut, kLargeurBouton, kHauteurBouton);
    d.bouton1 =
        QRect(droite - 2 * kLargeurBouton - kEcart, cadreHaut, kLargeurBouton, kHauteurBouton);
    // The buttons' places are already computed from the old top, so this must come after them. The
    // frame drops by 360 only when the buttons are shown; its bottom stays put because its height
    // is derived from the new top.
    if (m.boutonsCandidat) cadreHaut += kHauteurBouton + kEcart;
    d.largeurLiens = std::max(0, m.largeur - kEcart - kGaucheLiens);
  }
  d.listeMails = QRect(gaucheListe, hautListe, listeLargeur, listeHauteur);
  d.cadreBlanc = QRect(cadreGauche, cadreHaut, cadreLargeur, hauteur - cadreHaut - 550);
  d.vue = QRect(d.cadreBlanc.left() + 100, d.cadreBlanc.top() + 120, d.cadreBlanc.width() - 220,
                d.cadreBlanc.height() - 220);
  d.gaucheModeHTML = largeur - m.largeurModeHTML - 200;
  d.largeurRecherche = listeLargeur - m.largeurLoupe - 30;
  // Keeps the magnifier 15 inside the list's right edge; the search box gives up the magnifier's
  // width and 30 more.
  d.gaucheLoupe = gaucheListe + listeLargeur - 15 - m.largeurLoupe;
  return d;
}

QRect PlacementInitial(const QRect &principale) {
  // Narrower than its design width and the margin, the window would cover its consultation
  // links with the candidate buttons: it takes the main window's width, less a border.
  const int largeur = principale.width() < LargeurConception + 2000
                          ? principale.width() - 300
                          : std::min(principale.width() - 2000, 20000);
  const int hauteur = std::min(principale.height() - 1000, 13000);
  const int gauche = principale.left() + principale.width() / 2 - largeur / 2;
  // Centred on the main window but never lower than 500: with a main window at 0 and 16000 high,
  // the height is capped at 13000 and the centred top of 1500 becomes 500.
  const int haut = std::min(principale.top() + principale.height() / 2 - hauteur / 2, 500);
  return QRect(gauche, haut, largeur, hauteur);
}

// Without right 12 only the user, the firm and Systeme are kept; the user and the firm come
// ticked. The order received is preserved.
QList<EntreeUtilisateur> ListeUtilisateurs(const QStringList &utilisateurs,
                                           const QString &utilisateur, const QString &firme,
                                           bool droit12) {
  QList<EntreeUtilisateur> l;
  bool firmePresente = false;
  for (const QString &u : utilisateurs) {
    if (u.trimmed().isEmpty()) continue;
    const bool lui = Visibilite::MemeNom(u, utilisateur);
    if (!(lui || u == firme || u == QLatin1String("Systeme") || droit12)) continue;
    EntreeUtilisateur e;
    e.texte = u;
    const bool estFirme = u.compare(firme, Qt::CaseInsensitive) == 0;
    if (estFirme) firmePresente = true;
    e.coche = lui || estFirme;
    l << e;
  }
  // Only neighbouring duplicates are merged, so equal names must arrive next to each other. The
  // index stays in place after a removal, which lets a run of three collapse to one.
  for (int i = 1; i < l.size();) {
    if (l.at(i).texte == l.at(i - 1).texte)
      l.removeAt(i);
    else
      ++i;
  }
  // The firm always has an entry, added last and ticked when no kept name matched it. A firm
  // without a name gets an empty entry, which the list page reads as the firm's address and the
  // texts without user.
  if (!firmePresente) l << EntreeUtilisateur{firme, true};
  return l;
}

// The prefix is added whatever the subject already holds: replying to RE:Devis gives RE:RE:Devis.
QString SujetReponse(const QString &sujet, bool transfert) {
  return (transfert ? QStringLiteral("FW:") : QStringLiteral("RE:")) + sujet;
}

QString TexteEnHtml(const QString &texte) {
  // Escaping comes first, or the line breaks inserted below would be escaped too. The CR LF pair
  // is then replaced before the single characters, so that one line end does not give two breaks.
  QString t = texte.toHtmlEscaped();
  t.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
  t.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  t.replace(QLatin1Char('\r'), QLatin1String("<br>"));
  return t;
}

// The empty lines before the rule leave room to type above the quoted mail. Addresses, subject and
// content are all escaped, so any markup in them shows as text.
QString CorpsReponse(const QString &emailExpediteur, const QString &emailDestinataire,
                     const QString &sujet, const QString &contenu) {
  return QStringLiteral("<html><font size=2 face='arial'><br><br><hr><b>De : </b>") +
         emailExpediteur.toHtmlEscaped() + QStringLiteral("<br><b>A : </b>") +
         emailDestinataire.toHtmlEscaped() + QStringLiteral("<br><b>Objet : </b>") +
         sujet.toHtmlEscaped() + QStringLiteral("<br><br>") +
         TexteEnHtml(AssistImport::TexteSansTraitement(contenu)) + QStringLiteral("</font></html>");
}

QString CorpsTransfertEvenement(const QString &utilisateur, const QString &typeAction,
                                const QString &detail) {
  return QStringLiteral("<html><font size=2 face='arial'><br><br><hr><b>Affectation : </b>") +
         Evenement::AuteurAffiche(utilisateur).toHtmlEscaped() +
         QStringLiteral("<br><b>Type action : </b>") + typeAction.toHtmlEscaped() +
         QStringLiteral("<br><br>") + TexteEnHtml(detail) + QStringLiteral("</font></html>");
}

// The page declares utf-8, so it has to be written to disk in that encoding.
QString PageImpression(const MailImprime &m) {
  const QString fin = QStringLiteral("\r\n");
  return QStringLiteral("<HTML><HEAD><META charset=\"utf-8\"></HEAD><FONT FACE=ARIAL>Message<HR>") +
         fin + QStringLiteral("<B>De : </B>") + m.nomExpediteur.toHtmlEscaped() +
         QStringLiteral(" - ") + m.emailExpediteur.toHtmlEscaped() + QStringLiteral("<br>") + fin +
         QStringLiteral("<B>A  : </B>") + m.nomDestinataire.toHtmlEscaped() +
         QStringLiteral(" - ") + m.emailDestinataire.toHtmlEscaped() + QStringLiteral("<br>") +
         fin + QStringLiteral("<B>Date  : </B>") + m.dateHeure.toHtmlEscaped() +
         QStringLiteral("<br>") + fin + QStringLiteral("<B>Objet  : </B>") +
         m.sujet.toHtmlEscaped() + QStringLiteral("<hr><br>") + fin + TexteEnHtml(m.contenu) + fin +
         QStringLiteral("</FONT></HTML>");
}

// Returns the last line longer than 15 characters, without its first 11, the date and a space:
// "05/03/2024 14:05:09 : Lecture" gives "14:05:09 : Lecture". Short or empty trailing lines are
// passed over. When no line qualifies the result is null, which Timer1_Timer tests to leave the
// displayed step alone.
QString EtapeSuivi(const QString &fichier) {
  const QStringList lignes =
      QString(fichier).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
  for (auto it = lignes.crbegin(); it != lignes.crend(); ++it)
    if (it->size() > 15) return it->mid(11);
  return {};
}

QString QuestionAdresse() {
  return QStringLiteral(
      " Afin de consulter vos Emails dans Tamsrow il vous nécessaire de renseigner votre "
      "adresse Email. Souhaitez-vous le faire maintenant ?");
}

QString MessageProcessusEnCours() {
  return QStringLiteral("Le processus est déjà en cours d'exécution");
}

// Puts the header block, which must already be HTML, just after the opening body tag, or at the
// very start when the page has none.
QString PageCourrierImprimee(const QString &blocEntete, const QString &pageCourrier) {
  static const QRegularExpression corps(QStringLiteral("<body\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
  QString page = pageCourrier;
  // The byte order mark is taken off before the insertion and put back in front at the end;
  // otherwise, in a page without a body tag, the block would land before it and leave it in
  // mid-page.
  if (page.startsWith(QChar(0xFEFF))) page.remove(0, 1);
  const QRegularExpressionMatch m = corps.match(page);
  const qsizetype ou = m.hasMatch() ? m.capturedEnd() : 0;
  page.insert(ou, blocEntete);
  return QChar(0xFEFF) + page;
}

QString MessageImpressionImpossible() {
  return QStringLiteral("Problème lors de la génération du fichier à imprimer");
}

}  // namespace ReglesMessagerie
