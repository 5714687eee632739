// Type of action and title of an event text.
#include <algorithm>
#include <initializer_list>
#include <system_error>
#include <thread>
#include <vector>

#include "common/chaines.h"
#include "common/principale.h"
#include "events/analysetexte.h"
#include "events/evenement.h"
#include "events/outilstexte.h"

namespace ModEvenements {

namespace {

bool contientUnTypeAction(const QString &t, std::initializer_list<const char16_t *> motifs) {
  for (const char16_t *m : motifs)
    if (t.contains(QStringView(m))) return true;
  return false;
}

// One keyword rule: any of its patterns sets its type; `cv` rules need the candidate screen.
struct Regle {
  bool cv;
  const char16_t *motifs[10];  // unused slots are null
  const char16_t *type;
};

bool tient(const QString &t, const Regle &r) {
  for (const char16_t *m : r.motifs) {
    if (!m) break;
    if (t.contains(QStringView(m))) return true;
  }
  return false;
}

// What the typing reads besides the text, read once on the interface thread: the marked
// types, whether the candidate screen is shown, the custom type of the settings.
struct ContexteType {
  QStringList types, marques;  // Evenement::TypesAct() and each written "(item)"
  bool candidatsVisibles = false;
  QString nomPerso;
  QStringList clesPerso;  // its terms as the text is searched, none empty
};

ContexteType contexteType() {
  ContexteType c;
  c.types = Evenement::TypesAct();
  for (const QString &item : c.types) c.marques << QLatin1Char('(') + item + QLatin1Char(')');
  c.candidatsVisibles = Outils::candidatsVisibles();
  const QString nomPerso = principale().Public.value(QStringLiteral("NomActionPerso")).toString();
  const QString termes = principale().Public.value(QStringLiteral("TermesActions")).toString();
  if (!nomPerso.isEmpty() && !termes.isEmpty()) {
    c.nomPerso = nomPerso;
    // An empty term ("expo,,foire" or a trailing comma) would match every text: skip it.
    for (const QString &terme : termes.split(QLatin1Char(','))) {
      const QString cle = TraitementChaines::NormaliserChaine(terme).trimmed();
      if (!cle.isEmpty()) c.clesPerso << cle;
    }
  }
  return c;
}

// The type of the verb that opens a prepared text (after "penser à", "il faut", "ne pas
// oublier de"), "" when that verb says no type of its own ("envoyer", "relancer", "préparer"
// leave it to what they act on).
QString typeDuVerbe(const QString &t) {
  static const std::pair<QLatin1StringView, const char16_t *> verbes[] = {
      {QLatin1StringView("APPELER"), u"Contact téléphonique"},
      {QLatin1StringView("RAPPELER"), u"Contact téléphonique"},
      {QLatin1StringView("TELEPHONER"), u"Contact téléphonique"},
      {QLatin1StringView("RETELEPHONER"), u"Contact téléphonique"},
      {QLatin1StringView("JOINDRE"), u"Contact téléphonique"},
      {QLatin1StringView("CONTACTER"), u"Contact téléphonique"},
      {QLatin1StringView("MAILER"), u"Contact E-mail"},
      {QLatin1StringView("EMAILER"), u"Contact E-mail"},
      {QLatin1StringView("TEXTER"), u"Contact SMS"},
      {QLatin1StringView("SMS"), u"Contact SMS"},
      {QLatin1StringView("TEXTO"), u"Contact SMS"},
      {QLatin1StringView("FACTURER"), u"Facturation / Règlement"},
      {QLatin1StringView("REFACTURER"), u"Facturation / Règlement"},
      {QLatin1StringView("LIVRER"), u"Livraison"},
      {QLatin1StringView("RENCONTRER"), u"Rendez-vous / Entretien"}};
  QStringView v = QStringView(t).trimmed();
  for (const QLatin1StringView avant :
       {QLatin1StringView("PENSER A "), QLatin1StringView("IL FAUT "),
        QLatin1StringView("NE PAS OUBLIER DE "), QLatin1StringView("NE PAS OUBLIER D ")})
    if (v.startsWith(avant)) v = v.mid(avant.size());
  const qsizetype blanc = v.indexOf(QLatin1Char(' '));
  const QStringView premier = blanc < 0 ? v : v.left(blanc);
  for (const auto &[verbe, type] : verbes)
    if (premier == verbe) return QString::fromUtf16(type);
  return {};
}

// The channel a prepared text names with "par": "par SMS", "par mail", "par téléphone",
// "par courrier"; "" when none.
QString typeDuCanal(const QString &t) {
  static const std::pair<const char16_t *, const char16_t *> canaux[] = {
      {u" PAR SMS ", u"Contact SMS"},
      {u" PAR TEXTO ", u"Contact SMS"},
      {u" PAR MAIL ", u"Contact E-mail"},
      {u" PAR E MAIL ", u"Contact E-mail"},
      {u" PAR EMAIL ", u"Contact E-mail"},
      {u" PAR COURRIEL ", u"Contact E-mail"},
      {u" PAR TELEPHONE ", u"Contact téléphonique"},
      {u" PAR TEL ", u"Contact téléphonique"},
      {u" PAR COURRIER ", u"Courrier postal"}};
  for (const auto &[canal, type] : canaux)
    if (t.contains(QStringView(canal))) return QString::fromUtf16(type);
  return {};
}

// The keyword rules, the opening verb and the channel, on a prepared text.
QString typeDesMots(const QString &t, const ContexteType &c) {
  const bool cv = c.candidatsVisibles;
  static const Regle regles[] = {
      {false, {u"COLLOQUE"}, u"Evènement"},
      {true, {u" NEGATIF ", u" PAS ", u" DEFAVORABLE "}, u"Avis négatif"},
      {true, {u" POSITIF ", u" BON ", u" FAVORABLE "}, u"Avis positif"},
      {true, {u" CREATION CANDIDAT "}, u"Création fiche candidat"},
      {true, {u" BONJOUR ", u" MADAME "}, u"Lettre d'accompagnement"},
  };
  QString type = QStringLiteral("Divers");
  auto appliquer = [&](const Regle &r) {
    if ((!r.cv || cv) && tient(t, r)) type = QString::fromUtf16(r.type);
  };
  for (const Regle &r : regles) appliquer(r);

  if (t.startsWith(QStringLiteral(" SUJET "))) type = QStringLiteral("E-mail d'accompagnement");
  if (t.contains(QStringLiteral(" REFERENCE INTERNE ")))
    type = QStringLiteral("Affectation candidat");
  if (contientUnTypeAction(t, {u"EVENEMENT", u"COLLECTIF"})) type = QStringLiteral("Evènement");
  if (t.contains(QStringLiteral("RECEPTION")) && !t.contains(QStringLiteral("RECEPTION DE")))
    type = QStringLiteral("Evènement");

  static const Regle suite[] = {
      {false,
       {u"EXCURSION", u"REPRESENTATION", u"VOYAGE", u" FETE ", u"MEETING", u"SEMINAIRE",
        u"EXPOSITION", u"SALON", u" FORUM "},
       u"Evènement"},
      {false, {u"REUNION"}, u"Réunion"},
  };
  for (const Regle &r : suite) appliquer(r);

  if (t.contains(QStringLiteral(" TEL")) && !t.contains(QStringLiteral("CREATION")))
    type = QStringLiteral("Contact téléphonique");
  if (t.contains(QStringLiteral("CONGES"))) type = QStringLiteral("Congés");
  if (contientUnTypeAction(t, {u"APPELER", u" MESS "}))
    type = QStringLiteral("Contact téléphonique");
  if (t.contains(QStringLiteral("APPEL ")) && !t.contains(QStringLiteral("RAPPEL ")))
    type = QStringLiteral("Contact téléphonique");

  static const Regle fin[] = {
      {false, {u"APPEL D OFFRE "}, u"Appel d'offre"},
      {false,
       {u"CALL ", u"RAPELLER", u"RELANCER", u"RECALL ", u"MESSAGERIE", u"MESSAGE LAISSE",
        u"CONTACTER"},
       u"Contact téléphonique"},
      {false, {u"MAIL"}, u"Contact E-mail"},
      {false, {u"ENVOI SMS", u" SMS ", u" TEXTO ", u" TEXTOS "}, u"Contact SMS"},
      {false,
       {u"BDC", u"PROPAL", u"COMMANDE", u"PROPOSITION", u"DEVIS"},
       u"Bon de commande / Devis"},
      {false,
       {u"FACTURE", u"BILLING", u"FACTURATION", u"REGLEMENT", u"SOLD", u"VIREMENT", u"PAIEMENT",
        u"PAYPAL", u"CHEQUE"},
       u"Facturation / Règlement"},
      {false, {u"DEMO", u"RDV", u"VISIO"}, u"Rendez-vous / Entretien"},
      {false, {u" NE PAS "}, u"Consigne"},
      {false, {u"VISITE", u"INTERVIEW", u"RENDEZ VOUS"}, u"Rendez-vous / Entretien"},
      {false, {u"FORMULAIRE"}, u"Formulaire"},
      {false, {u"APPEL TRANSMI", u"TELEPHONIQUE"}, u"Contact téléphonique"},
      {false, {u" FORMATION"}, u"Formation"},
      {false, {u"ENTRETIEN"}, u"Rendez-vous / Entretien"},
      {false, {u"LIVRAISON", u"EXPEDITION"}, u"Livraison"},
      {false, {u"ABONNEMENT", u"SOUSCRIPTION"}, u"Abonnement"},
      {false, {u"COLIS "}, u"Livraison"},
      {false, {u"COURRIER "}, u"Courrier postal"},
      {false, {u"CPG"}, u"Campagne de communication"},
      {false, {u"ENVOI E MAIL"}, u"Contact E-mail"},
      {true, {u" DEFAVORABLE ", u" NEGATIF "}, u"Avis négatif"},
      {true, {u" FAVORABLE ", u" POSITIF "}, u"Avis positif"},
  };
  for (const Regle &r : fin) appliquer(r);

  // The verb that opens the text says the action, whatever the words after it name
  // ("appeler le client au sujet de la facture" is a call); then the channel said with "par"
  // ("rappel par SMS", "répondre par mail") says how it is done.
  if (const QString v = typeDuVerbe(t); !v.isEmpty()) type = v;
  if (const QString v = typeDuCanal(t); !v.isEmpty()) type = v;
  return type;
}

// Where the subject of a prepared text begins: the words that say what the action is about
// ("sur le règlement", "concernant la livraison", "au sujet de", "à propos de"); -1 when none.
qsizetype debutDuSujet(const QString &t) {
  qsizetype r = -1;
  for (const char16_t *mot : {u" SUR ", u" CONCERNANT ", u" AU SUJET D", u" A PROPOS D"})
    if (const qsizetype p = t.indexOf(QStringView(mot)); p > 0 && (r < 0 || p < r)) r = p;
  return r;
}

// The text without its remarks in brackets ("réunion vendredi (visio)", "Dupont (tél)"): a
// bracket that closes within a few words goes with what it holds.
QString sansApartes(const QString &texte) {
  QString r;
  r.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar o = texte.at(i);
    if (o == QLatin1Char('(') || o == QLatin1Char('[')) {
      const QChar f = o == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char(']');
      if (const qsizetype dans = QStringView(texte).mid(i + 1, 60).indexOf(f); dans >= 0) {
        r += QLatin1Char(' ');
        i += dans + 1;
        continue;
      }
    }
    r += o;
  }
  return r;
}

// The prepared text cut at its purpose: what follows "pour" is the purpose, not the action
// ("rdv pour ..." is kept whole).
QString sansBut(QString t) {
  const qsizetype pour = t.indexOf(QStringLiteral(" POUR "));
  if (pour >= 5) t.truncate(pour + 1);
  return t;
}

QString typeAvecContexte(const QString &texte, const ContexteType &c) {
  // 1. A type chosen in the card's list is written "(item)"; the first item of the list wins.
  for (qsizetype i = 0; i < c.marques.size(); ++i)
    if (texte.contains(c.marques.at(i))) return c.types.at(i);

  // A draft the composer kept is no mail exchanged (its text holds "E-mail" all the same).
  if (texte.startsWith(::Evenement::DebutBrouillonEmail())) return QStringLiteral("Divers");

  // 2. Search key of the first 200 characters, framed so that edge blanks mark words.
  // 3. What follows "pour" is the purpose.
  const QString debut = texte.left(200);
  const QString t = sansBut(Outils::preparer(debut));

  // The asides name no type when the main words name one: the subject ("répondre au mail du
  // comptable sur le règlement" is a mail, "réunion sur le règlement intérieur" a meeting) and
  // the remarks in brackets ("réunion vendredi (visio)" is a meeting). "Point sur le
  // paiement", "Envoi (CPG12)" take the type of their aside.
  QString type;
  const bool apartes = debut.contains(QLatin1Char('(')) || debut.contains(QLatin1Char('['));
  const QString principal = apartes ? sansBut(Outils::preparer(sansApartes(debut))) : t;
  if (const qsizetype sujet = debutDuSujet(principal); sujet > 0)
    type = typeDesMots(principal.left(sujet + 1), c);
  else if (apartes)
    type = typeDesMots(principal, c);
  if (type.isEmpty() || type == QLatin1String("Divers")) type = typeDesMots(t, c);

  // 6. The custom type of the settings overrides every keyword rule.
  for (const QString &cle : c.clesPerso)
    if (t.contains(cle)) type = c.nomPerso;
  return type;
}

}  // namespace

QString DeterminerTypeAction(const QString &texte) {
  return typeAvecContexte(texte, contexteType());
}

QStringList DeterminerTypesAction(const QStringList &textes) {
  const ContexteType c = contexteType();
  QStringList types(textes.size());
  QString *sortie = types.data();  // each thread writes its own slice
  const auto typer = [&c, &textes, sortie](qsizetype debut, qsizetype fin) {
    for (qsizetype i = debut; i < fin; ++i) sortie[i] = typeAvecContexte(textes.at(i), c);
  };
  // A few hundred texts are typed at once; beyond, the work is shared by a few threads.
  constexpr qsizetype kParFil = 256;
  const qsizetype fils = std::clamp<qsizetype>(
      std::min<qsizetype>(textes.size() / kParFil, qsizetype(std::thread::hardware_concurrency())),
      1, 4);
  if (fils == 1) {
    typer(0, textes.size());
    return types;
  }
  std::vector<std::thread> autres;
  const qsizetype part = (textes.size() + fils - 1) / fils;
  qsizetype seul = textes.size();  // from here the interface thread types alone
  for (qsizetype f = 1; f < fils; ++f) {
    try {
      autres.emplace_back(typer, f * part, std::min(textes.size(), (f + 1) * part));
    } catch (const std::system_error &) {
      // No thread to be had (a process at its limit): the rest is typed here.
      seul = f * part;
      break;
    }
  }
  typer(0, part);
  if (seul < textes.size()) typer(seul, textes.size());
  for (std::thread &t : autres) t.join();
  return types;
}

QString ExtraireTitre(const QString &detail) {
  QString t = detail;
  const qsizetype crochet = t.indexOf(QLatin1Char('['));
  if (crochet >= 0) t.truncate(crochet);
  if (t.contains(QStringLiteral("écrit :"))) t = t.mid(t.indexOf(QLatin1Char(':')) + 1);
  if (t.contains(QStringLiteral("Planification mod"))) {
    // The re-planning line goes; without a line break the text is left whole.
    const qsizetype fin = t.indexOf(QStringLiteral("\r\n"));
    if (fin >= 0) t = t.mid(fin + 2);
  }
  if (t.startsWith(QStringLiteral("Le "))) {
    const qsizetype virgule = t.indexOf(QLatin1Char(','));
    if (virgule >= 0) t = t.mid(virgule + 2);
  }
  t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  if (t.contains(QStringLiteral("(OTL"))) t.truncate(t.indexOf(QLatin1Char('(')));
  t = TraitementChaines::CouperBlancs(t);
  t.replace(QLatin1Char(';'), QLatin1Char(','));
  return t;
}

}  // namespace ModEvenements
