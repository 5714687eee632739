/*
 * Places calls through the methods ticked in the telephony settings and looks up the contact
 * behind a number. Program starts, whether a soft-phone command or an address given to the
 * desktop, go through one replaceable launcher that takes a program and a list of arguments; the
 * fixed line goes through the modem instead. ComposerNumero tries the ticked methods one after the
 * other and can rewrite the caller's number on the way. The lookup narrows the contacts in SQL on
 * a few digits, then compares normalised numbers in memory.
 */
#include "shell/appels.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/telephone.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "shell/modem.h"

namespace ModTelephone {

namespace {

const QString kLogicielInactif = QStringLiteral(
    "Impossible de lancer votre logiciel de téléphonie. Vérifiez qu'il est bien actif sur "
    "votre poste");

// Checks that the program exists before starting it, so that the message can name what is missing.
// A bare name is searched in the PATH; a path with a slash is also accepted when it points to an
// executable file. True means that the process started, not that the call went through.
bool lancerDetache(const QString &programme, const QStringList &arguments, QString *erreur) {
  if (programme.isEmpty()) {
    if (erreur) *erreur = QStringLiteral("commande vide");
    return false;
  }
  if (QStandardPaths::findExecutable(programme).isEmpty() &&
      !(programme.contains(QLatin1Char('/')) && QFileInfo(programme).isExecutable())) {
    if (erreur) *erreur = QStringLiteral("programme introuvable : ") + programme;
    return false;
  }
  QProcess p;
  p.setProgram(programme);
  p.setArguments(arguments);
  // The detached program gets an empty standard input instead of sharing the one of this process.
  p.setStandardInputFile(QProcess::nullDevice());
  if (!p.startDetached()) {
    if (erreur) *erreur = p.errorString();
    return false;
  }
  return true;
}

Lanceur &lanceur() {
  static Lanceur l = lancerDetache;
  return l;
}

bool lancer(const QString &programme, const QStringList &arguments, QString *erreur) {
  // Calling an empty std::function throws, hence the test. DefinirLanceur keeps it from being
  // empty by putting the default start back.
  return lanceur() ? lanceur()(programme, arguments, erreur) : false;
}

// Hands an address to the desktop's handler of its scheme.
bool ouvrirAdresse(const QString &adresse, QString *erreur) {
  return lancer(QStringLiteral("xdg-open"), {adresse}, erreur);
}

}  // namespace

void DefinirLanceur(Lanceur l) {
  lanceur() = l ? std::move(l) : Lanceur(lancerDetache);
}

// The line is split before the number goes in, so blanks or quotes in the number cannot create
// further arguments. `phone --call #numero#` with 33123456789 gives three pieces, the last one
// being the number.
QStringList CommandeSoftphone(const QString &ligneCommande, const QString &numero) {
  QStringList morceaux = QProcess::splitCommand(ligneCommande);
  for (QString &m : morceaux) m.replace(QLatin1String("#numero#"), numero);
  return morceaux;
}

QString AdresseAppel(const QString &schema, const QString &numero) {
  QString n = numero;
  // "0033123456789" becomes "+33123456789"; a number without the leading "00" is kept as it is.
  if (n.startsWith(QLatin1String("00"))) n = QLatin1Char('+') + n.mid(2);
  return schema + QLatin1Char(':') + n;
}

bool ComposerNumero(QString &numero) {
  bool resultat = false;

  // A text that is not a number names a soft-phone contact.
  if (TraitementChaines::NombreEnTete(numero) == 0 && numero.size() > 5) {
    // The replacement is made in the caller's own text: "Marie Durand" comes back as
    // "Marie_Durand", and "callto:Marie_Durand" is opened.
    numero.replace(QLatin1Char(' '), QLatin1Char('_'));
    QString erreur;
    if (ouvrirAdresse(QStringLiteral("callto:") + numero.trimmed(), &erreur)) return true;
    Systeme::AfficherMessage(kLogicielInactif);
    return false;
  }

  const bool numeroteur = ReglageCoche(QStringLiteral("Numeroteur"));
  const bool fixe = ReglageCoche(QStringLiteral("UtiliserFixe"));
  const bool skype = ReglageCoche(QStringLiteral("UtiliserSkype"));
  const bool xlite = ReglageCoche(QStringLiteral("UtiliserXLite"));
  // With no method ticked nothing is dialled, and the result is false even when the user goes to
  // the settings.
  if (!numeroteur && !fixe && !skype && !xlite) {
    if (Systeme::AfficherMessage(
            QStringLiteral("Vous n'avez pas configuré le numéroteur "
                           "téléphonique. Souhaitez vous le faire maintenant ?"),
            true) == 1)
      Ecrans::AfficherParam(5);
    return false;
  }

  const QString pourSortir = Reglage(QStringLiteral("PourSortir"));

  // This method only shows its message; the other ticked methods are still tried.
  if (numeroteur) {
    Systeme::AfficherMessage(QStringLiteral(
        "Le numéroteur Windows n'existe pas sur ce poste : cochez la ligne fixe ou un logiciel "
        "de téléphonie dans les paramètres de téléphonie."));
  }

  if (fixe) {
    Modem &modem = Modem::instance();
    modem.ouvrir();
    // The final ";" keeps the modem in command mode after dialling, so the next ATDT continues the
    // same call. The half second leaves time between the prefix and the number.
    if (!pourSortir.isEmpty()) {
      Systeme::CommandeModem(QStringLiteral("ATDT ") + pourSortir + QLatin1Char(';'));
      Systeme::Patienter(500);
    }
    Systeme::CommandeModem(QStringLiteral("ATDT ") + NormaliserTelephone(numero, National) +
                           QLatin1Char(';'));
    resultat = true;
  }

  if (skype) {
    // Rewrites the caller's number, and the soft-phone step below then starts from this form.
    numero = NormaliserTelephone(numero, InternationalSms);
    QString erreur;
    if (ouvrirAdresse(AdresseAppel(QStringLiteral("callto"), numero), &erreur))
      resultat = true;
    else
      Systeme::AfficherMessage(kLogicielInactif);
  }

  if (xlite) {
    const QString international = NormaliserTelephone(numero, InternationalSms);
    const QString ligne = Reglage(QStringLiteral("LDCommande"));
    QString erreur;
    bool lance = false;
    if (ligne.trimmed().isEmpty()) {
      // No command line: the desktop's handler of SIP addresses places the call.
      lance = ouvrirAdresse(AdresseAppel(QStringLiteral("sip"), international), &erreur);
    } else {
      // The first piece is the program and the rest are its arguments. If splitting leaves no
      // piece, the empty program name makes the default launcher fail with its own message.
      QStringList commande = CommandeSoftphone(ligne, international);
      const QString programme = commande.isEmpty() ? QString() : commande.takeFirst();
      lance = lancer(programme, commande, &erreur);
    }
    if (!lance) {
      Systeme::AfficherMessage(QStringLiteral("Erreur lors du lancement de la commande ") + erreur);
      // A failed command overrides an earlier success, even when the modem has already dialled.
      resultat = false;
    } else {
      resultat = true;
    }
  }

  return resultat;
}

QString ChercherContactParTel(const QString &numero) {
  const QString n = NormaliserTelephone(numero, InternationalCompare);
  if (n.size() < 7) return QString();
  // The four digits before the last two: 33123456789 gives 4567, so the patterns are "%4567%" and
  // "%45_67%", and the second finds "01 23 45 67 89". The minimum of 7 characters checked above
  // keeps the start index positive.
  const QString s4 = n.mid(n.size() - 6, 4);
  // The same digits written in two pairs with one character between them (a blank, a dot or
  // a hyphen, as numbers are typed); the exact pass below compares the normal forms.
  const QString a = QLatin1Char('%') + Sql::echapperLike(s4) + QLatin1Char('%');
  const QString b = QLatin1Char('%') + Sql::echapperLike(s4.left(2)) + QLatin1Char('_') +
                    Sql::echapperLike(s4.mid(2)) + QLatin1Char('%');
  const QString e = Sql::clauseEchappement();
  // Only the contacts of the companies the user may see: a number of another's names none.
  const Filtre requete = Sql::avecCondition(
      QStringLiteral("SELECT NumSoc, Nom, Prenom, Mobile, Telephone FROM Contacts"),
      Filtre(QStringLiteral("(Mobile LIKE ?%1 OR Mobile LIKE ?%1 OR Telephone LIKE ?%1 OR "
                            "Telephone LIKE ?%1)")
                 .arg(e),
             {a, b, a, b})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))),
      QStringLiteral("ORDER BY Num"));
  const QList<QVariantMap> lignes = Sql::lignes(requete.sql(), requete.valeurs());

  QString resultat = QStringLiteral("Inconnu ") + n;
  // The loop does not stop at a match, so among several contacts with the same number the one with
  // the highest Num is returned.
  for (const QVariantMap &l : lignes) {
    if (NormaliserTelephone(l.value(QStringLiteral("Mobile")).toString(), InternationalCompare) ==
            n ||
        NormaliserTelephone(l.value(QStringLiteral("Telephone")).toString(),
                            InternationalCompare) == n)
      resultat = l.value(QStringLiteral("NumSoc")).toString() + QLatin1Char(' ') +
                 l.value(QStringLiteral("Nom")).toString() + QLatin1Char(' ') +
                 l.value(QStringLiteral("Prenom")).toString();
  }
  if (resultat.contains(QLatin1String("Inconnu"))) {
    for (const QVariantMap &l : lignes) {
      const QString t = NormaliserTelephone(l.value(QStringLiteral("Telephone")).toString(),
                                            InternationalCompare);
      // Only the first 11 characters count here: a number that differs after them is taken as
      // another extension of the same company. Just the rows kept by the SQL filter are compared.
      if (t.left(11) == n.left(11))
        resultat =
            l.value(QStringLiteral("NumSoc")).toString() + QStringLiteral(" No intra-entreprise");
    }
  }
  return resultat;
}

}  // namespace ModTelephone
