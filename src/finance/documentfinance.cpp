#include "finance/documentfinance.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "common/avis.h"
#include "common/conversions.h"
#include "common/dates.h"
#include "common/journal.h"
#include "common/lecturenombres.h"
#include "common/message.h"
#include "data/base.h"
#include "data/chiffreaffaires.h"
#include "data/conflit.h"
#include "data/controlesaisie.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/processus.h"
#include "data/saisiefinance.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/transactionexclusive.h"
#include "data/visibilite.h"
#include "processes/servicesprocessus.h"

namespace DocumentFinance {

using namespace ReglesFinance;

const QString kQuestionMiseANiveau = QStringLiteral(
    "Afin de prendre en compte L'objet de la facture et/ou le numéro unique, Tamsrow doit mettre "
    "à niveau votre base. Souhaitez-vous le faire maintenant ?");

namespace {

const QString kDocumentFinance_table = QStringLiteral("Finance");
// A cancelled invoice deleted, or no longer cancelled, leaves its credit note on its own.
const QString kAvoirSeul = QStringLiteral(
    "L'avoir fait pour cette facture ne crédite plus aucune facture : il est déduit du chiffre "
    "d'affaires et des créances pour son montant.");

Schema::Genre documentFinance_genre(const QString &colonne) {
  static const Schema::Table *t = Schema::table(kDocumentFinance_table);
  const Schema::Colonne *c = t ? t->colonne(colonne) : nullptr;
  return c ? c->genre : Schema::Genre::Texte;
}

bool documentFinance_estNombre(Schema::Genre g) {
  return g == Schema::Genre::Long || g == Schema::Genre::Entier16 || g == Schema::Genre::Nombre ||
         g == Schema::Genre::Montant;
}

// The field's text of a stored value; empty for Null, 0, "0" and the zero date.
QString documentFinance_texte(const QString &colonne, const QVariant &v) {
  if (!v.isValid() || v.isNull()) return {};
  const Schema::Genre g = documentFinance_genre(colonne);
  if (documentFinance_estNombre(g)) {
    const double d = v.toDouble();
    if (d == 0) return {};
    if (g != Schema::Genre::Montant) return Nombre(d);
    // Every amount in the one form the window writes ("4 798,80"), unit prices included.
    return Montant(d);
  }
  if (g == Schema::Genre::Date || g == Schema::Genre::DateHeure) {
    const QDateTime dt = Sql::lireDateHeure(v);
    if (!dt.isValid()) return {};
    return Systeme::TexteDate(v, dt.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                          : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  }
  const QString t = v.toString();
  return t == QLatin1String("0") ? QString() : t;
}

// The stored value of a field's text; invalid (the column is not written) for a date the
// text does not give.
QVariant documentFinance_valeur(const QString &colonne, const QString &texte, bool *ecrire) {
  *ecrire = true;
  const Schema::Genre g = documentFinance_genre(colonne);
  if (documentFinance_estNombre(g)) {
    // A document without number keeps none (no 0 that a later count would take for one).
    if (colonne == QLatin1String("Numero") && texte.trimmed().isEmpty()) return QVariant();
    // Nothing paid is no amount, as the company card's quick entry stores it (readers take
    // Null and the 0 of older rows alike).
    if (colonne == QLatin1String("MontantRegle") && texte.trimmed().isEmpty()) return QVariant();
    // Quantities and rates are kept as typed, as the totals read them; amounts to the cent.
    if (g == Schema::Genre::Nombre) return ValeurNombre(texte);
    const double v = ValeurMontant(texte);
    if (g == Schema::Genre::Long || g == Schema::Genre::Entier16) return qint64(std::llround(v));
    return v;
  }
  if (g == Schema::Genre::Date || g == Schema::Genre::DateHeure) {
    if (texte.trimmed().isEmpty())
      return colonne == QLatin1String("DateReglement") ? QVariant()
                                                       : QVariant(Systeme::DateZero().startOfDay());
    const QDateTime dt = Systeme::LireTexteDate(texte);
    if (!dt.isValid()) *ecrire = false;
    return dt;
  }
  return texte;
}

bool documentFinance_annonce(const QString &type) {
  for (const char *t : {"Devis", "Bon de commande", "Proposition commerciale"})
    if (type.contains(QLatin1String(t))) return true;
  return false;
}

// The documents of the companies the user may see (and of none).
Filtre documentFinance_vus() {
  return Visibilite::Regle::courante().parSociete(QStringLiteral("Finance.NumSoc"));
}

// The base's write lock for the transaction running on `db` (SQLite), asked as a change of
// the documents.
bool documentFinance_verrouSQLite(QSqlDatabase db) {
  return Sql::VerrouEcriture(db, kDocumentFinance_table);
}

// The cancelled invoice credit note `num` stands for (ChiffreAffaires), 0 when none.
qint64 documentFinance_factureAppariee(qint64 num) {
  const QVariantMap l =
      Sql::ligne(QStringLiteral("SELECT Conditions FROM Finance WHERE Num = ? AND ") +
                     ChiffreAffaires::ConditionAvoirApparie(),
                 {num});
  qint64 societe = 0, facture = 0;
  if (l.isEmpty() || !ChiffreAffaires::FactureDuLien(
                         l.value(QStringLiteral("Conditions")).toString(), &societe, &facture))
    return 0;
  return facture;
}

// Whether invoice `num` of company `numSoc` has a credit note standing for its cancellation.
bool documentFinance_facturePaire(qint64 numSoc, qint64 num) {
  return Sql::existe(
      QStringLiteral("SELECT Num FROM Finance WHERE NumSoc = ? AND Conditions = ? AND ") +
          ChiffreAffaires::ConditionAvoirApparie(),
      {numSoc, ChiffreAffaires::LienAvoir(numSoc, num)});
}

// An invoice cancelled by the credit note made for it, which no longer stands for it (edited to
// another total, its link removed, deleted), gets back the state its payment gives it: it
// counts again in the turnover and the debts, and every credit note made for it is deducted for
// what it says. The notice to tell, empty when nothing changed.
QString documentFinance_rendreFacture(qint64 num) {
  const QVariantMap f = Sql::ligne(
      QStringLiteral(
          "SELECT NumSoc, Etat, TotalTTC, MontantRegle, Numero FROM Finance WHERE Num = ?"),
      {num});
  if (f.isEmpty() || f.value(QStringLiteral("Etat")).toString() != QStringLiteral("Annulée"))
    return {};
  const qint64 societe = f.value(QStringLiteral("NumSoc")).toLongLong();
  if (documentFinance_facturePaire(societe, num)) return {};
  const double total = f.value(QStringLiteral("TotalTTC")).toDouble();
  const double regle = f.value(QStringLiteral("MontantRegle")).toDouble();
  const QString etat = !(total > regle) ? QStringLiteral("Réglé")
                       : regle > 0      ? QStringLiteral("Réglé partiellement")
                                        : QStringLiteral("Non réglé");
  if (Sql::modifier(kDocumentFinance_table, {{QStringLiteral("Etat"), etat}},
                    Filtre(QStringLiteral("Num = ?"), {num})) < 0)
    return {};
  const QString numero = f.value(QStringLiteral("Numero")).toString();
  const QString nom =
      numero.isEmpty() || numero == QLatin1String("0")
          ? QStringLiteral("réf. ") + ReferenceInterne(societe, QString::number(num))
          : QStringLiteral("n° ") + numero;
  return QStringLiteral(
             "La facture %1 (%2 TTC) n'est plus annulée : aucun avoir ne crédite plus tout son "
             "montant. Elle compte de nouveau dans le chiffre d'affaires et les créances, avec "
             "l'état « %3 », et ses avoirs en sont déduits pour leur montant.")
      .arg(nom, Systeme::TexteMontant(total), etat);
}


// The texts of a row's columns as the window reads them before its own readings.
Champs documentFinance_textes(const QSqlQuery &q) {
  Champs r;
  const QSqlRecord rec = q.record();
  const Schema::Table *t = Schema::table(kDocumentFinance_table);
  for (int i = 0; i < rec.count(); ++i) {
    const Schema::Colonne *col = t ? t->colonne(rec.fieldName(i)) : nullptr;
    const QString nom = col ? col->nom : rec.fieldName(i);
    r[nom] = documentFinance_texte(nom, q.value(i));
  }
  return r;
}

// Row `num` as it stands, read inside the writer's transaction (locked for writing on MariaDB;
// SQLite's write lock is already held); empty when gone or unread.
Champs documentFinance_stocke(QSqlDatabase db, qint64 num) {
  const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
  QSqlQuery q = Sql::executerSur(db,
                                 QStringLiteral("SELECT * FROM Finance WHERE Num = ?") +
                                     (Sql::estMySQL(db) ? QStringLiteral(" FOR UPDATE") : QString()),
                                 {num});
  if (!q.isActive() || !q.next()) return {};
  return documentFinance_textes(q);
}

// Whether two texts of column `colonne` store the same value.
bool documentFinance_meme(const QString &colonne, const QString &a, const QString &b) {
  if (a == b) return true;
  bool ea = true, eb = true;
  const QVariant va = documentFinance_valeur(colonne, a, &ea);
  const QVariant vb = documentFinance_valeur(colonne, b, &eb);
  if (!ea || !eb) return false;
  return Fiches::MemeValeur(kDocumentFinance_table, colonne, va, vb);
}

// The fields another user changed since `lue` was read: those this user left as read take the
// other user's text (`c`); those both changed, to different values, are the conflicts. `repris`
// tells whether `c` took any text.
QList<Fiches::Divergence> documentFinance_divergences(Champs &c, const Champs &lue,
                                                       const Champs &stocke, bool *repris) {
  QList<Fiches::Divergence> r;
  for (auto it = lue.cbegin(); it != lue.cend(); ++it) {
    const QString &colonne = it.key();
    if (colonne == QLatin1String("Num") || !stocke.contains(colonne)) continue;
    const QString &depart = it.value();
    const QString autre = stocke.value(colonne);
    if (documentFinance_meme(colonne, depart, autre)) continue;
    const QString votre = c.value(colonne);
    if (documentFinance_meme(colonne, votre, autre)) continue;
    if (documentFinance_meme(colonne, votre, depart)) {
      c[colonne] = autre;
      *repris = true;
      continue;
    }
    r << Fiches::Divergence{colonne, depart, votre, autre};
  }
  return r;
}

}  // namespace

// --- load ---------------------------------------------------------------------------------------

QString RaisonSociale(qint64 numSoc) {
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT RaisonSociale FROM Societes"),
                         Filtre(QStringLiteral("Num = ?"), {numSoc}).et(Visibilite::Societes()));
  return Sql::valeur(f.sql(), f.valeurs()).toString();
}

QString Destinataire(qint64 numSoc) {
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT RaisonSociale, Adresse1, Adresse2, CP, Ville FROM "
                                        "Societes"),
                         Filtre(QStringLiteral("Num = ?"), {numSoc}).et(Visibilite::Societes()));
  const QVariantMap s = Sql::ligne(f.sql(), f.valeurs());
  if (s.isEmpty()) return {};
  QStringList lignes{s.value(QStringLiteral("RaisonSociale")).toString(),
                     s.value(QStringLiteral("Adresse1")).toString()};
  if (const QString a2 = s.value(QStringLiteral("Adresse2")).toString(); !a2.trimmed().isEmpty())
    lignes << a2;
  lignes << (s.value(QStringLiteral("CP")).toString() + u' ' +
             s.value(QStringLiteral("Ville")).toString())
                .trimmed();
  return lignes.join(QStringLiteral("\r\n"));
}

QString ReferenceInterne(qint64 numSoc, const QString &num) {
  return QString::number(numSoc) + u'-' + num;
}

Chargement Charger(qint64 num, const QDate &aujourdhui) {
  Chargement r;
  // A document of a company the user may not see reads as gone.
  QSqlQuery q =
      Sql::executerFiltre(QStringLiteral("SELECT * FROM Finance"),
                          Filtre(QStringLiteral("Num = ?"), {num}).et(documentFinance_vus()));
  if (!q.isActive() || !q.next()) return r;
  r.trouve = true;
  r.champs = documentFinance_textes(q);
  r.lue = r.champs;
  r.numSoc = q.value(QStringLiteral("NumSoc")).toLongLong();
  r.champs[QStringLiteral("Num")] = QString::number(num);
  r.champs[QStringLiteral("NumSoc")] = QString::number(r.numSoc);
  // A line in use without a rate shows the rate 0 (the load shows no zero).
  for (int n = 1; n <= kLignes; ++n)
    if (!r.champs.value(Champ("Article", n)).isEmpty() && r.champs.value(Champ("TVA", n)).isEmpty())
      r.champs[Champ("TVA", n)] = QStringLiteral("0");
  // The paid amount sets the payment date and state as it does when typed; a cancelled
  // document or an accepted quote keeps its state (opening and saving it again must not undo
  // the cancellation).
  if (!r.champs.value(QStringLiteral("MontantRegle")).isEmpty()) {
    const QString etat = r.champs.value(QStringLiteral("Etat"));
    EtatReglement(r.champs, aujourdhui);
    if (etat == QStringLiteral("Annulée") || etat == QStringLiteral("Accepté"))
      r.champs[QStringLiteral("Etat")] = etat;
  }
  r.champs[QStringLiteral("Soc")] = Destinataire(r.numSoc);
  r.champs[QStringLiteral("Ref")] = ReferenceInterne(r.numSoc, QString::number(num));
  // The discount's percentage as the document was stored with it, decimals kept: the totals
  // the next pass works out are the stored ones.
  PourcentageCharge(r.champs, Parametres::Valeur(QStringLiteral("TVA")));
  return r;
}

QString RefusChangementType(const Champs &stocke, const QString &type) {
  const QString avant = stocke.value(QStringLiteral("TypeDocument")).trimmed();
  const QString numero = stocke.value(QStringLiteral("Numero")).trimmed();
  if (avant == type.trimmed() || numero.isEmpty()) return {};
  if (avant == QLatin1String("Facture"))
    return QStringLiteral(
               "La facture n° %1 est émise : elle reste une facture. Pour l'annuler, créez "
               "l'avoir correspondant ; pour un autre document, créez-en un nouveau.")
        .arg(numero);
  if (avant == QLatin1String("Avoir"))
    return QStringLiteral(
               "L'avoir n° %1 est émis : il reste un avoir. Pour le retirer, annulez-le ou "
               "supprimez-le ; pour un autre document, créez-en un nouveau.")
        .arg(numero);
  return {};
}

// --- numbering ----------------------------------------------------------------------------------

qint64 ProchainNumero(QSqlDatabase db, bool avoir) {
  const bool mysql = Sql::estMySQL(db);
  if (!documentFinance_verrouSQLite(db)) return -1;
  const Visibilite::Exemption numerotation(Visibilite::LectureExempte::Numerotation);
  // On MariaDB the locking read holds every row and the end of the table until the
  // transaction ends: another numbering waits, then reads the number written here.
  QSqlQuery verrou = Sql::executerSur(db, QStringLiteral("SELECT MAX(Numero) FROM Finance") +
                                              (mysql ? QStringLiteral(" FOR UPDATE") : QString()));
  if (!verrou.isActive() || !verrou.next()) return -1;
  verrou.finish();
  // Credit notes have a sequence of their own; invoices take every other number, as before
  // credit notes were numbered. Read once the lock is held, so the latest numbers are seen.
  QSqlQuery q = Sql::executerSur(
      db, QStringLiteral("SELECT MAX(Numero) FROM Finance WHERE ") +
              (avoir ? QStringLiteral("TypeDocument = 'Avoir'")
                     : QStringLiteral("(TypeDocument IS NULL OR TypeDocument <> 'Avoir')")) +
              (mysql ? QStringLiteral(" FOR UPDATE") : QString()));
  if (!q.isActive() || !q.next()) return -1;
  return q.value(0).isNull() ? 1 : q.value(0).toLongLong() + 1;
}

// --- save ---------------------------------------------------------------------------------------

bool Modifiable(QString *erreur) {
  return Fonctionnel::ExigerDroit(2, erreur);
}

namespace {

// One try of the save (Enregistrer), the other user's changes compared with `lue`.
Sauvegarde documentFinance_ecrire(Champs &c, const Origine &o, const Champs &lue) {
  static const QString lieu = QStringLiteral("FormDetailFinance - EnregistrerElement");
  Sauvegarde s;
  s.nouveau = c.value(QStringLiteral("Num")).trimmed().isEmpty();
  // Every way to a save (Valider, the derived invoice or credit note, the cancellation, the
  // question on closing) ends here: no right, nothing written.
  if (!Modifiable(&s.message)) {
    s.issue = Issue::Refuse;
    return s;
  }
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isOpen()) return s;
  const QString type = c.value(QStringLiteral("TypeDocument"));
  // A typed amount or quantity without any number in front (the program reads the number a
  // text begins with) is refused, named, before anything is written.
  {
    QList<std::pair<QString, QString>> nombres;
    for (int n = 1; n <= kLignes; ++n) {
      nombres.append({Champ("Quantite", n), QStringLiteral("Qte (ligne %1)").arg(n)});
      nombres.append({Champ("Montant", n), QStringLiteral("Prix Unit (ligne %1)").arg(n)});
      nombres.append({Champ("TVA", n), QStringLiteral("TVA (%) (ligne %1)").arg(n)});
    }
    nombres.append({QStringLiteral("Remise"), QStringLiteral("Remise exceptionnelle")});
    nombres.append({QStringLiteral("Pourcentage"), QStringLiteral("Remise (%)")});
    nombres.append({QStringLiteral("MontantRegle"), QStringLiteral("Montant réglé")});
    // The one reader of typed numbers gives the value stored: a text it reads whole, or a
    // number followed by words ("2,5 jours", "450 € HT"). A figure or a mark after that number
    // ("0.00100,50", a price typed after the "0.00" already there) would be stored as the first
    // number alone, not as what the field shows: refused, as a text without a number in front.
    for (const auto &[colonne, libelle] : nombres) {
      const QString texte = c.value(colonne);
      if (texte.trimmed().isEmpty() || Systeme::NombreEnTeteSeul(texte)) continue;
      s.issue = Issue::Refuse;
      s.message = ControleSaisie::MessageNombre(libelle, texte);
      return s;
    }
  }
  // A line with a price and no article would be stored without counting in any total and
  // vanish when reopened: refused, before anything is written.
  if (const QString sansArticle = LigneSansArticle(c); !sansArticle.isEmpty()) {
    s.issue = Issue::Refuse;
    s.message = sansArticle;
    return s;
  }
  // A typed date the row cannot hold is refused, named, before anything is written: the
  // program's check of typed dates, with the document's own reading of them.
  ControleSaisie::Lecteurs lecteurs;
  lecteurs.date = [](const QString &texte) -> std::optional<QDateTime> {
    const QDateTime d = Systeme::LireTexteDate(texte.trimmed());
    if (!d.isValid()) return std::nullopt;
    return d;
  };
  for (const auto &[colonne, libelle] :
       {std::pair{QStringLiteral("DateCreation"), QStringLiteral("Date")},
        std::pair{QStringLiteral("DateReglement"), QStringLiteral("Date de règlement")}}) {
    const ControleSaisie::Valeur v = ControleSaisie::Convertir(
        {colonne, Schema::Genre::DateHeure, 0, {}}, c.value(colonne), libelle, lecteurs);
    if (!v.refus.isEmpty()) {
      s.issue = Issue::Refuse;
      s.message = v.refus;
      return s;
    }
  }

  // An older base gets Objet and Numero when a new document needs them, once the user agrees.
  if (s.nouveau && !Schema::financeAJour(db) &&
      (!c.value(QStringLiteral("Objet")).isEmpty() ||
       !c.value(QStringLiteral("Numero")).isEmpty() || type == QLatin1String("Facture") ||
       type == QLatin1String("Avoir"))) {
    if (!Systeme::Demander(o.question, kQuestionMiseANiveau)) {
      s.issue = Issue::Refuse;
      return s;
    }
    QString erreur;
    if (!Schema::ajouterColonnesFinance(db, &erreur)) Systeme::LogError(lieu, 0, erreur);
  }
  const QStringList colonnes = Schema::colonnesBase(db, kDocumentFinance_table);
  const bool avecNumero = colonnes.contains(QStringLiteral("Numero"), Qt::CaseInsensitive);

  qint64 num = 0;
  if (!s.nouveau) {
    num = c.value(QStringLiteral("Num")).trimmed().toLongLong();
    const Filtre lu =
        Sql::avecCondition(QStringLiteral("SELECT NumSoc FROM Finance"),
                           Filtre(QStringLiteral("Num = ?"), {num}).et(documentFinance_vus()));
    const QVariantMap stocke = Sql::ligne(lu.sql(), lu.valeurs());
    if (stocke.isEmpty()) {
      Systeme::LogError(lieu, 0,
                        QStringLiteral("Elément financier introuvable : ") + QString::number(num));
      return s;
    }
    s.numSoc = stocke.value(QStringLiteral("NumSoc")).toLongLong();
  } else {
    s.numSoc = o.numSoc;
  }

  // What is written is the one totals pass's result with the sign the type gives the amounts,
  // whatever the window showed when the save came (a quantity typed a moment before, a pass that
  // never ran in a copy whose rights changed while it was open).
  Arreter(c, Parametres::Valeur(QStringLiteral("TVA")));

  // An invoice is stored with the state the window shows for it: one saved before the totals
  // pass gave it one (an invoice made from a quote) is unpaid too, never blank in the lists.
  if (type.left(4) == QLatin1String("Fact") && c.value(QStringLiteral("Etat")).trimmed().isEmpty())
    c[QStringLiteral("Etat")] = QStringLiteral("Non réglé");

  Sql::Transaction t(db);
  if (!t.active()) return s;
  // The next invoice or credit note number is read under the numbering lock, the row written
  // before it ends.
  const bool avoir = type == QLatin1String("Avoir");
  const bool numeroter = s.nouveau && avecNumero && (type == QLatin1String("Facture") || avoir) &&
                         c.value(QStringLiteral("Numero")).trimmed().isEmpty();
  QString numero = c.value(QStringLiteral("Numero"));
  if (numeroter) {
    const qint64 n = ProchainNumero(db, avoir);
    if (n <= 0) return s;
    numero = QString::number(n);
  } else if (!documentFinance_verrouSQLite(db)) {
    return s;
  }
  if (!s.nouveau) {
    // The row as it stands under the lock: what another user wrote since the window read it is
    // kept or asked about, never written over in silence.
    const Champs stocke = documentFinance_stocke(db, num);
    if (stocke.isEmpty()) {
      Systeme::LogError(lieu, 0,
                        QStringLiteral("Elément financier introuvable : ") + QString::number(num));
      return s;
    }
    if (!lue.isEmpty()) {
      bool repris = false;
      s.conflits = documentFinance_divergences(c, lue, stocke, &repris);
      if (!s.conflits.isEmpty()) {
        s.issue = Issue::Conflit;
        return s;
      }
      if (repris) Arreter(c, Parametres::Valeur(QStringLiteral("TVA")));
    }
    if (const QString fige = RefusChangementType(stocke, c.value(QStringLiteral("TypeDocument")));
        !fige.isEmpty()) {
      s.issue = Issue::Refuse;
      s.message = fige;
      return s;
    }
  }

  // The cancelled invoices this writing may leave without the credit note standing for them:
  // the one this credit note stood for, this invoice itself, the one a new credit note cancels.
  QList<qint64> aVerifier;
  if (!s.nouveau) {
    if (const qint64 f = documentFinance_factureAppariee(num)) aVerifier << f;
    if (documentFinance_facturePaire(s.numSoc, num)) aVerifier << num;
  }
  if (o.sourceAnnulee > 0) aVerifier << o.sourceAnnulee;

  QVariantMap valeurs;
  for (const QString &colonneBase : colonnes) {
    const Schema::Colonne *col = Schema::table(kDocumentFinance_table)->colonne(colonneBase);
    if (!col) continue;
    const QString &nom = col->nom;
    if (nom == QLatin1String("Num") || nom == QLatin1String("NumSoc")) continue;
    const QString texte = nom == QLatin1String("Numero") ? numero : c.value(nom);
    bool ecrire = true;
    const QVariant v = documentFinance_valeur(nom, texte, &ecrire);
    if (ecrire) valeurs.insert(nom, v);
  }
  if (s.nouveau) {
    valeurs.insert(QStringLiteral("NumSoc"), s.numSoc);
    num = Sql::inserer(kDocumentFinance_table, valeurs);
    if (num <= 0) return s;
  } else if (Sql::modifier(kDocumentFinance_table, valeurs,
                           Filtre(QStringLiteral("Num = ?"), {num})) < 0) {
    return s;
  }
  // The source document takes its new state; it must still be there. (MariaDB counts only the
  // rows a statement changes: a source already in that state, a second credit note of a
  // cancelled invoice, changes none and is still there.)
  const auto marquerSource = [](qint64 source, const QString &etat) {
    const int n = Sql::modifier(kDocumentFinance_table, {{QStringLiteral("Etat"), etat}},
                                Filtre(QStringLiteral("Num = ?"), {source}));
    const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
    return n == 1 || (n == 0 && Sql::existe(QStringLiteral("SELECT Num FROM Finance WHERE Num = ?"),
                                            {source}));
  };
  if (o.sourceAcceptee > 0 && !marquerSource(o.sourceAcceptee, QStringLiteral("Accepté"))) return s;
  if (o.sourceAnnulee > 0 && !marquerSource(o.sourceAnnulee, QStringLiteral("Annulée"))) return s;
  QStringList avis;
  // This invoice's credit note stood for its cancellation, which this writing undoes (a state
  // kept over another user's cancellation): that credit note is deducted on its own, told.
  if (aVerifier.contains(num) && !s.nouveau &&
      c.value(QStringLiteral("Etat")) != QStringLiteral("Annulée"))
    avis << kAvoirSeul;
  for (const qint64 f : std::as_const(aVerifier))
    if (const QString a = documentFinance_rendreFacture(f); !a.isEmpty()) {
      avis << a;
      if (f == num)
        c[QStringLiteral("Etat")] =
            Sql::valeur(QStringLiteral("SELECT Etat FROM Finance WHERE Num = ?"), {num}).toString();
    }
  if (s.nouveau) {
    const QDateTime quand(o.maintenant.date(),
                          QTime(o.maintenant.time().hour(), o.maintenant.time().minute(),
                                o.maintenant.time().second()));
    s.numEvenement =
        Fiches::Evenements()
            .inserer({{QStringLiteral("NumSoc"), s.numSoc},
                      {QStringLiteral("DateEvenement"), quand},
                      {QStringLiteral("DateCreationEvt"), quand},
                      {QStringLiteral("Utilisateur"), o.utilisateur},
                      {QStringLiteral("Detail"),
                       SaisieFinance::Detail(
                           type, Systeme::ValeurMontant(c.value(QStringLiteral("TotalTTC"))),
                           c.value(QStringLiteral("Devise")))}})
            .num;
    if (s.numEvenement <= 0) return s;
  }
  s.lue = documentFinance_stocke(db, num);
  if (!t.valider()) return s;

  s.issue = Issue::Ecrit;
  s.num = num;
  s.avis = avis.join(QStringLiteral("\n\n"));
  c[QStringLiteral("Num")] = QString::number(num);
  c[QStringLiteral("NumSoc")] = QString::number(s.numSoc);
  if (avecNumero) c[QStringLiteral("Numero")] = numero;
  Systeme::Annoncer(o.annonce, ModProcessus::JournaliserEcritureDifferee(
                                   kDocumentFinance_table, num,
                                   s.nouveau ? QStringLiteral("C") : QStringLiteral("M")));
  for (const qint64 source : {o.sourceAcceptee, o.sourceAnnulee})
    if (source > 0)
      Systeme::Annoncer(o.annonce, ModProcessus::JournaliserEcritureDifferee(
                                       kDocumentFinance_table, source, QStringLiteral("M")));
  if (!s.nouveau) return s;
  if (documentFinance_annonce(type))
    ModProcessus::EcrireLogUtilisateurs(QStringLiteral("Nouvelle proposition commerciale (") +
                                        RaisonSociale(s.numSoc) + u')');
  // Processes bound to the creation of a document of this type.
  ModProcessus::LancerProcessus(ModProcessus::CreationElementFinancier, s.numSoc, -1, type);
  Systeme::Annoncer(o.annonce,
                    ModProcessus::JournaliserEcritureDifferee(QStringLiteral("Evenements"),
                                                              s.numEvenement, QStringLiteral("C")));
  return s;
}

}  // namespace

Sauvegarde Enregistrer(Champs &c, const Origine &o) {
  Champs lue = o.lue;
  Sauvegarde s;
  // Each answer settles the fields asked about; another user may still be changing others.
  for (int essai = 0; essai < 10; ++essai) {
    s = documentFinance_ecrire(c, o, lue);
    if (s.issue != Issue::Conflit) return s;
    const Fiches::Choix choix = o.conflit ? o.conflit(s.conflits) : Fiches::Choix::Aucun;
    if (choix == Fiches::Choix::GarderLesMiennes) {
      for (const Fiches::Divergence &d : std::as_const(s.conflits))
        lue[d.colonne] = d.autre.toString();
      continue;
    }
    if (choix == Fiches::Choix::PrendreLesSiennes) {
      for (const Fiches::Divergence &d : std::as_const(s.conflits)) {
        lue[d.colonne] = d.autre.toString();
        c[d.colonne] = d.autre.toString();
      }
      continue;
    }
    s.rouvrir = choix == Fiches::Choix::Rouvrir;
    break;
  }
  if (!s.rouvrir)
    s.message = QStringLiteral(
        "Cet élément financier a été modifié par un autre poste pendant que vous le modifiiez : "
        "rien n'a été enregistré. Vos saisies restent affichées ; validez de nouveau pour choisir "
        "entre vos valeurs et les siennes, ou fermez sans enregistrer pour le rouvrir tel qu'il "
        "est enregistré.");
  return s;
}

// --- deletion, print, period
// ----------------------------------------------------------------------

bool Supprimer(qint64 num, QString *erreur, QString *avis) {
  if (!Modifiable(erreur)) return false;
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  Sql::Transaction t(db);
  if (!t.active() || !documentFinance_verrouSQLite(db)) return false;
  // The invoice a deleted credit note stood for counts again; the credit note made for a
  // deleted cancelled invoice stands for nothing any more and is deducted.
  const qint64 facture = documentFinance_factureAppariee(num);
  const QVariantMap lue = Sql::ligne(
      QStringLiteral("SELECT NumSoc, Numero FROM Finance WHERE Num = ? AND TypeDocument = ?"),
      {num, QStringLiteral("Facture")});
  const bool factureAppariee =
      !lue.isEmpty() &&
      documentFinance_facturePaire(lue.value(QStringLiteral("NumSoc")).toLongLong(), num);
  if (Sql::supprimer(kDocumentFinance_table, Filtre(QStringLiteral("Num = ?"), {num})) <= 0)
    return false;
  QString dit = facture > 0 ? documentFinance_rendreFacture(facture) : QString();
  if (factureAppariee) dit = kAvoirSeul;
  if (!t.valider()) return false;
  if (avis) *avis = dit;
  return true;
}

qint64 JournaliserImpression(qint64 numSoc, qint64 num, const QString &numero,
                             const QString &utilisateur, const QDateTime &instant) {
  QDateTime moment = instant;
  moment.setTime(QTime(instant.time().hour(), instant.time().minute(), instant.time().second()));
  return Fiches::Evenements()
      .inserer({{QStringLiteral("NumSoc"), numSoc},
                {QStringLiteral("DateEvenement"), moment},
                {QStringLiteral("DateCreationEvt"), moment},
                {QStringLiteral("Utilisateur"), utilisateur},
                {QStringLiteral("Detail"), QStringLiteral("Impression élément financier No ") +
                                               QString::number(num) + u' ' + numero}})
      .num;
}

QList<qint64> FacturesEntre(const QDate &debut, const QDate &fin, bool *ok) {
  QList<qint64> r;
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num FROM Finance"),
      Filtre(QStringLiteral("TypeDocument = ? AND DateCreation >= ? AND DateCreation < ?"),
             {QStringLiteral("Facture"), Sql::valeurDate(debut.startOfDay()),
              Sql::valeurDate(fin.addDays(1).startOfDay())})
          .et(documentFinance_vus()),
      QStringLiteral("ORDER BY DateCreation, Num"));
  const QList<QVariantMap> lignes = Sql::lignes(f.sql(), f.valeurs(), ok);
  for (const QVariantMap &l : lignes) r << l.value(QStringLiteral("Num")).toLongLong();
  return r;
}

}  // namespace DocumentFinance
