#include "candidates/recherchemotscles.h"

#include <QLabel>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <optional>

#include "candidates/formcv.h"
#include "candidates/motsclescv.h"
#include "candidates/reglescv.h"
#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "cvanalysis/modtamsrow.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace {

const QString kLieuMotsCles = QStringLiteral("FormFiltreCV.Soumettre");
constexpr int kLignesParRequete = 300;
constexpr int kLongueurPage = 255;
constexpr int kLongueurPageUnique = 60000;
constexpr int kLignesIndexMax = 240;
constexpr int kNumerosPremierePage = 60;
// Numbers of an index list named in one statement of the scan.
constexpr int kNumerosParRequete = 5000;
// The fewest numbers a part of a paged scan names.
constexpr int kNumerosPartMin = 100;
// On a server base a part of thousands of numbers costs the server milliseconds whatever it
// finds. A longer list whose criteria an index answers in at most kCriteresParIndexMax rows
// is narrowed by those rows instead (one statement of numbers, then the rows kept).
constexpr int kNumerosSansCriteres = 1000;
constexpr int kCriteresParIndexMax = 20000;

void traceMotsCles(const QString &etape, const QString &valeur) {
  Systeme::LogDebug(kLieuMotsCles, etape, valeur);
}

// The numbers as an SQL list. They come from the base as integers, never from the user.
Filtre dansListeMotsCles(const QList<qint64> &numeros) {
  if (numeros.isEmpty()) return Filtre(QStringLiteral("Num = -1"));
  return Filtre(QStringLiteral("Num IN (") + Filtre::ListeEntiers(numeros) + u')');
}

// Length of the numbers as the index text writes them, each after one blank.
qsizetype longueurTexte(const QList<qint64> &numeros, qsizetype n = -1) {
  qsizetype l = 0;
  if (n < 0 || n > numeros.size()) n = numeros.size();
  for (qsizetype i = 0; i < n; ++i) {
    qint64 v = numeros.at(i);
    l += v < 0 ? 3 : 2;  // the blank, a sign, the last digit
    for (v /= 10; v != 0; v /= 10) ++l;
  }
  return l;
}

// The numbers of the next part of an index list scanned for `manquantes` more rows, after
// `numerosLus` numbers gave `lignesLues` rows: as many as those rows take at the share seen so
// far, with a margin (at first one in five kept under criteria, nearly all without); four
// times the numbers read when none was kept; within [kNumerosPartMin, kNumerosParRequete].
qsizetype taillePart(qint64 manquantes, qsizetype numerosLus, qint64 lignesLues, bool criteres) {
  double part;
  if (numerosLus == 0)
    part = double(manquantes) * (criteres ? 5.0 : 1.25);
  else if (lignesLues == 0)
    part = 4.0 * double(numerosLus);
  else
    part = 1.25 * double(manquantes) * double(numerosLus) / double(lignesLues);
  return qsizetype(qBound(double(kNumerosPartMin), std::ceil(part), double(kNumerosParRequete)));
}

QString pages(qint64 nombre) {
  return ReglesCV::LegendePages(nombre / 50 + 1);
}

}  // namespace

namespace RechercheMotsCles {

Filtre ConditionMySQL(const QString &k, const QString &phraseExacte) {
  QString w = k.toLower().trimmed();
  w.remove(u'(').remove(u')');
  w.replace(QStringLiteral(" de "), QStringLiteral("?de?"));
  w.replace(QStringLiteral(" d "), QStringLiteral("?d?"));
  w.replace(u'\'', u'?');
  w.replace(u' ', u'*');
  w.remove(u'"');
  // The joining words become marks between stars, as the pattern text is cut there.
  const QChar et(0x1), ou(0x2);
  w.replace(QStringLiteral("*et*"), QStringLiteral("*") + et + u'*');
  w.replace(QStringLiteral("*ou*"), QStringLiteral("*") + ou + u'*');
  QStringList morceaux;
  QList<bool> ouAvant;
  QString courant;
  for (QChar c : std::as_const(w)) {
    if (c == et || c == ou) {
      morceaux << courant;
      ouAvant << (c == ou);
      courant.clear();
    } else {
      courant += c;
    }
  }
  morceaux << courant;
  QVariantList v;
  QString sql(u'(');
  for (qsizetype i = 0; i < morceaux.size(); ++i) {
    QString motif = morceaux.at(i);
    if (i == 0) motif.prepend(u'*');
    if (i == morceaux.size() - 1)
      motif += phraseExacte.isEmpty() ? QStringLiteral("*") : u'*' + phraseExacte + u'*';
    if (i) sql += ouAvant.at(i - 1) ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    sql += Sql::likeMotifUtilisateur(QStringLiteral("ContenuCV"), motif, &v);
  }
  return Filtre(sql + u')', v);
}

void PreparerEcran(MoteurRechercheCV &moteur, FormCV &ecran) {
  moteur.NbTotalCV = ecran.etat().NbTotalCV.toLongLong();
  QLabel *etiquette = ecran.NbContacts;
  moteur.progression = [etiquette](const QString &t) {
    etiquette->setText(t);
    etiquette->repaint();
  };
}

void Remettre(FormCV &ecran, const RemiseRecherche &r) {
  traceMotsCles(QStringLiteral("Filtre-fin"), r.filtre.sql());
  if (r.pagePremiere) ecran.LPage[1]->setText(QStringLiteral("Page 1"));
  if (r.motsEnGrasEcrits) ecran.setMotsEnGras(r.motsEnGras);
  ecran.setFiltre(r.filtre);
  ecran.InitListeCV();
  if (!r.nbContacts.isEmpty()) {
    ecran.etat().NbContacts = r.nbContacts;
    ecran.NbContacts->setText(r.nbContacts);
  }
  const QString legende =
      r.nbContactsFiltre.isEmpty() ? ecran.nbContactsFiltre() : r.nbContactsFiltre;
  // The page count flashed; "Page suivante" dark while the count passes the page shown.
  ecran.AfficherPages(int(ReglesCV::NombreLegende(legende)));
  ecran.setNbContactsFiltre(legende);
  for (const QString &m : r.messages) Systeme::AfficherMessage(m);
}

}  // namespace RechercheMotsCles

bool MoteurRechercheCV::disponible(const QString &d, const CriteresCV &c) const {
  const QDate a = ReglesCV::LireDateSaisie(c.DateDisponibilite);
  const QDate t = Horloge::aujourdhui();
  if (TraitementChaines::EstDate(d)) {
    const QDate date = ReglesCV::LireDateSaisie(d);
    if (!date.isValid()) return true;
    // An availability date more than 180 days old is not trusted.
    return !((a.isValid() && date > a) || date < t.addDays(-180));
  }
  if (d == QLatin1String("Disponible") || d == QStringLiteral("Immédiate")) return true;
  if (!a.isValid()) return true;
  if (d == QLatin1String("Sous 3 mois")) return a > t.addDays(90);
  if (d == QLatin1String("Sous 2 mois")) return a > t.addDays(60);
  if (d == QLatin1String("Sous un mois") || d == QLatin1String("Sous 1 mois"))
    return a > t.addDays(30);
  if (d == QLatin1String("Sous une semaine")) return a > t.addDays(7);
  return d != QLatin1String("Non disponible") && d != QLatin1String("Non");
}

RemiseRecherche MoteurRechercheCV::Soumettre(const CriteresCV &c) {
  RemiseRecherche r;
  const CriteresRechercheCV::Condition cond = CriteresRechercheCV::Construire(c);
  r.messages = cond.messages;
  r.nomEcrit = cond.nomEcrit;
  r.secteur = cond.secteur;
  r.statut = cond.statut;
  // What a failure from here on hands over: the criteria without the Bac levels.
  r.filtre = cond.criteres;
  if (cond.raccourci != CriteresRechercheCV::Raccourci::Aucun) return r;
  // Only the candidates the user may see are searched, counted and paged.
  const Filtre vus = Visibilite::Candidats();
  const Filtre criteres = cond.complete().et(vus);

  // --- keyword text ----------------------------------------------------------------------
  const MotsClesCV::Decoupage d = MotsClesCV::Decouper(c.Competences);
  const QString k = d.K;
  MotsExclus = d.MotsExclus;
  PhraseExacte = d.PhraseExacte;
  ExpressionMotsCles = d.Expression;
  if (!MotsExclus.isEmpty()) traceMotsCles(QStringLiteral("Filtre-ConstRes1"), r.filtre.sql());
  r.motsEnGrasEcrits = true;
  r.motsEnGras = ModTamsrow::NormaliserTexte(k, false);

  if (Sql::estMySQL() && !ModTamsrow::IndexTenu()) {
    // A server base whose word index is not built yet: the texts are searched.
    if (!k.isEmpty()) {
      if (!k.trimmed().isEmpty())
        FiltreMotsCles = RechercheMotsCles::ConditionMySQL(k, PhraseExacte);
    } else {
      QVariantList v;
      // The values are filled by the condition's writer: read them only after it.
      const QString condition =
          Sql::likeMotifUtilisateur(QStringLiteral("ContenuCV"), u'*' + PhraseExacte + u'*', &v);
      FiltreMotsCles = Filtre(condition, v);
    }
    traceMotsCles(QStringLiteral("Filtre2"), FiltreMotsCles.sql());
    return balayer(c, criteres, r);
  }

  if (k.isEmpty()) FiltreMotsCles = Filtre();
  const bool nouvelle =
      !k.isEmpty() && ExpressionMotsCles.isEmpty() && (k != PrecTexte || ValDepart == -1);
  if (!nouvelle) {
    // The next page of an index search scans within the same list.
    if (k != PrecTexte) FiltreMotsCles = Filtre();
    return balayer(c, criteres, r);
  }

  // --- index search ----------------------------------------------------------------------
  PrecTexte = k;
  r.pagePremiere = true;
  ValDepart = -1;
  QStringList mots;
  // Words the index never stores (one letter, numbers) are left to the other words.
  for (const QString &m : MotsClesCV::FormesIndex(k))
    if (!mots.contains(m) && MotsClesCV::Indexable(m)) mots << m;
  QList<qint64> liste;
  if (mots.size() <= 1) {
    const MotsClesCV::ListeIndex l =
        mots.isEmpty() ? MotsClesCV::ListeIndex() : MotsClesCV::ChercherMot(mots.first());
    if (!l.ok) {
      r.echec = true;
      return r;
    }
    if (l.lignes == 0) {
      // A word the index does not hold: the texts are searched. A word found in many CVs
      // (many rows) is taken from the index too: its list is read in parts by the scan,
      // where searching every CV text for it took seconds on a server base.
      QVariantList v;
      // The values are filled by the condition's writer: read them only after it.
      const QString condition =
          Sql::likeMotifUtilisateur(QStringLiteral("ContenuCV"), u'*' + c.Competences + u'*', &v);
      FiltreMotsCles = Filtre(condition, v);
      return balayer(c, criteres, r);
    }
    if (l.lignes > kLignesIndexMax) traceMotsCles(QStringLiteral("Filtre2-1"), PrecTexte);
    liste = l.numeros;
    traceMotsCles(QStringLiteral("PrecTexte-rpatro"), PrecTexte);
    // A short list: the candidates whose name or first name begins with the word too.
    if (longueurTexte(liste) < 70 && PrecTexte.size() > 3 && !PrecTexte.contains(u' ') &&
        !PrecTexte.contains(u'\'')) {
      QVariantList v;
      const QString nom = Sql::likeDebut(QStringLiteral("Nom"), PrecTexte, &v) +
                          QStringLiteral(" OR ") +
                          Sql::likeDebut(QStringLiteral("Prenom"), PrecTexte, &v);
      QSqlQuery q = Sql::executer(
          Sql::avecCondition(QStringLiteral("SELECT Num FROM CV"), Filtre(nom, v).et(vus)));
      if (!q.isActive()) {
        r.echec = true;
        return r;
      }
      while (q.next()) {
        const qint64 n = q.value(0).toLongLong();
        if (!liste.contains(n)) liste << n;
      }
      std::sort(liste.begin(), liste.end());
    }
  } else {
    const MotsClesCV::Intersection inter = MotsClesCV::ChercherTousLesMots(mots);
    if (!inter.ok) {
      r.echec = true;
      return r;
    }
    if (inter.manquant) {
      // A word the index does not hold: nobody has every word.
      NbResultats = 0;
      r.filtre = Filtre(QStringLiteral("Num = -1"));
      r.nbContacts = QStringLiteral("0 CV");
      r.nbContactsFiltre = pages(0);
      traceMotsCles(QStringLiteral("Filtre-PoidsMot"), r.filtre.sql());
      return r;
    }
    liste = inter.numeros;
  }

  if (liste.isEmpty())
    FiltreMotsCles = PhraseExacte.isEmpty() ? Filtre(QStringLiteral("Num = -1")) : Filtre();
  else
    FiltreMotsCles = listeMotsCles(liste);

  // A large index result with nothing else to test: the first page straight from the list.
  if (longueurTexte(liste) > 500 && criteres.estVide() && MotsExclus.isEmpty() &&
      PhraseExacte.isEmpty()) {
    return premierePageIndex(c, liste, r);
  }
  return balayer(c, criteres, r);
}

Filtre MoteurRechercheCV::listeMotsCles(const QList<qint64> &liste) {
  m_liste = liste;
  std::sort(m_liste.begin(), m_liste.end());
  m_liste.erase(std::unique(m_liste.begin(), m_liste.end()), m_liste.end());
  const Filtre f = dansListeMotsCles(m_liste);
  m_sqlListe = f.sql();
  return f;
}

RemiseRecherche MoteurRechercheCV::premierePageIndex(const CriteresCV &c,
                                                     const QList<qint64> &liste,
                                                     RemiseRecherche r) {
  qsizetype montres = kNumerosPremierePage;
  if (c.PageUnique) {
    montres = 0;
    qsizetype l = 0;
    while (montres < liste.size() &&
           (l += 1 + QString::number(liste.at(montres)).size()) <= kLongueurPageUnique)
      ++montres;
  }
  montres = qMin(montres, liste.size());
  // The next page resumes after the last number shown: none skipped, none twice.
  ValDepart = liste.at(montres - 1);
  NbResultats = liste.size();
  r.nbContacts = QString::number(liste.size()) + QStringLiteral(" CV");
  r.nbContactsFiltre = c.PageUnique ? QStringLiteral("Pages") : pages(liste.size());
  r.filtre = dansListeMotsCles(liste.first(montres));
  traceMotsCles(QStringLiteral("Filtre-PoidsMot-1"), r.filtre.sql());
  return r;
}

std::optional<QSet<qint64>> MoteurRechercheCV::criteresParIndex(const Filtre &criteres) const {
  if (criteres.estVide() || !Sql::estMySQL()) return std::nullopt;
  const Filtre condition = Filtre(QStringLiteral("Num > ?"), {ValDepart}).et(criteres);
  const QString requete = Sql::avecCondition(QStringLiteral("SELECT Num FROM CV"), condition).sql();
  // The server's plan: one table, read through one of its indexes other than the key, for
  // a bounded number of rows. A scan of the table, or a criterion that reads other tables,
  // keeps the parts.
  bool ok = false;
  const QList<QVariantMap> plan =
      Sql::lignes(QStringLiteral("EXPLAIN ") + requete, condition.valeurs(), &ok);
  if (!ok || plan.size() != 1) return std::nullopt;
  const QVariantMap &p = plan.first();
  const QString cle = p.value(QStringLiteral("key")).toString();
  const qint64 estimees = p.value(QStringLiteral("rows")).toLongLong();
  const bool indexSeul = p.value(QStringLiteral("Extra"))
                             .toString()
                             .contains(QLatin1String("Using index"), Qt::CaseInsensitive);
  if (cle.isEmpty() || cle == QLatin1String("PRIMARY") || estimees > kCriteresParIndexMax ||
      (!indexSeul && estimees > kNumerosSansCriteres))
    return std::nullopt;
  QSqlQuery q = Sql::executer(requete + Sql::limite(kCriteresParIndexMax + 1), condition.valeurs());
  if (!q.isActive()) return std::nullopt;
  QSet<qint64> r;
  r.reserve(int(qMin<qint64>(estimees, kCriteresParIndexMax)));
  while (q.next()) {
    if (r.size() >= kCriteresParIndexMax) return std::nullopt;  // more than the plan told
    r.insert(q.value(0).toLongLong());
  }
  return r;
}

RemiseRecherche MoteurRechercheCV::balayer(const CriteresCV &c, const Filtre &criteres,
                                           RemiseRecherche r) {
  traceMotsCles(QStringLiteral("RechercheSuite"), QStringLiteral("début"));
  traceMotsCles(QStringLiteral("RechercheSuite-Filtre1"), criteres.sql());
  traceMotsCles(QStringLiteral("RechercheSuite-Filtre2"), FiltreMotsCles.sql());
  const bool texte =
      !ExpressionMotsCles.isEmpty() || !PhraseExacte.isEmpty() || !MotsExclus.isEmpty();
  const bool dispo = c.AvecDispo && !c.DateDisponibilite.isEmpty();
  const QString colonnes =
      QStringLiteral("SELECT Num") + (dispo ? QStringLiteral(", Disponibilite") : QString()) +
      (texte ? QStringLiteral(", ContenuCV") : QString()) + QStringLiteral(" FROM CV");
  const int limite = c.PageUnique ? kLongueurPageUnique : kLongueurPage;
  QList<qint64> gardes;
  qsizetype longueur = 0;
  qint64 lignes = 0, examinees = 0, dernier = ValDepart;
  const int colTexte = dispo ? 2 : 1;
  // Each row examined as it is read: an unpaged search holds one CV text at a time.
  // `q` null: a row of which only the number is needed (no text or availability to test).
  const auto examiner = [&](qint64 num, const QSqlQuery *q) {
    ++lignes;
    if (longueur >= limite) return;  // counted only
    bool ok = true;
    const QString contenu = texte && q ? q->value(colTexte).toString() : QString();
    if (!ExpressionMotsCles.isEmpty())
      ok = MotsClesCV::EvaluerExpressionMotsCles(contenu, PhraseExacte, ExpressionMotsCles);
    if (ok && dispo && q) ok = disponible(q->value(1).toString(), c);
    if (ok && !PhraseExacte.isEmpty())
      ok = MotsClesCV::PhraseTrouvee(contenu, PhraseExacte, ExpressionMotsCles);
    if (examinees % 100 == 0 && progression)
      progression(QStringLiteral("Rech. ") +
                  QString::number(qint64(double(examinees) / double(NbTotalCV + 1) * 100)) + u'%');
    if (ok && !MotsExclus.isEmpty() && contenu.contains(MotsExclus, Qt::CaseInsensitive))
      ok = false;
    if (ok) {
      gardes << num;
      longueur += 1 + QString::number(num).size();
    }
    ++examinees;
    dernier = num;
  };
  // The rows in number order, at most kLignesParRequete of them (all when unpaged). A list of
  // the index is asked for in parts, in its order, until enough rows came: the same rows as
  // one statement naming the whole list, and each part a statement the base answers at once.
  // Without `avecCriteres`, `mots` names rows that met them already.
  const auto lire = [&](const Filtre &mots, int nombre, bool avecCriteres = true) {
    const Filtre condition = Filtre(QStringLiteral("Num > ?"), {ValDepart})
                                 .et(avecCriteres ? criteres : Filtre())
                                 .et(mots);
    QSqlQuery q = Sql::executer(Sql::avecCondition(
        Sql::prefixeListeLongue() + colonnes, condition,
        QStringLiteral("ORDER BY Num") + (nombre > 0 ? Sql::limite(nombre) : QString())));
    if (!q.isActive()) return false;
    while (q.next()) examiner(q.value(0).toLongLong(), &q);
    return true;
  };
  bool lu = true;
  if (!m_liste.isEmpty() && FiltreMotsCles.sql() == m_sqlListe) {
    qsizetype i = std::upper_bound(m_liste.cbegin(), m_liste.cend(), ValDepart) - m_liste.cbegin();
    const std::optional<QSet<qint64>> retenus =
        m_liste.size() - i > kNumerosSansCriteres ? criteresParIndex(criteres) : std::nullopt;
    if (retenus) {
      // The list narrowed here, in its order: the same rows as its parts sent to the server.
      QList<qint64> gardesListe;
      for (; i < m_liste.size() && (c.PageUnique || gardesListe.size() < kLignesParRequete); ++i)
        if (retenus->contains(m_liste.at(i))) gardesListe << m_liste.at(i);
      if (texte || dispo) {
        for (qsizetype j = 0; lu && j < gardesListe.size(); j += kNumerosParRequete)
          lu = lire(dansListeMotsCles(gardesListe.mid(j, kNumerosParRequete)), 0, false);
      } else {
        for (qint64 n : std::as_const(gardesListe)) examiner(n, nullptr);
      }
    }
    // A page needs only its rows, and the server weighs every number a statement names: each
    // part names about what the rows still missing take (taillePart).
    qsizetype numerosLus = 0;
    qint64 lignesLues = 0;
    while (!retenus && lu && i < m_liste.size() && (c.PageUnique || lignes < kLignesParRequete)) {
      const QList<qint64> part = m_liste.mid(
          i, c.PageUnique ? kNumerosParRequete
                          : taillePart(kLignesParRequete - lignes, numerosLus, lignesLues,
                                       !criteres.estVide()));
      i += part.size();
      const qint64 avant = lignes;
      lu = lire(dansListeMotsCles(part), c.PageUnique ? 0 : kLignesParRequete - int(lignes));
      numerosLus += part.size();
      lignesLues += lignes - avant;
    }
  } else {
    lu = lire(FiltreMotsCles, c.PageUnique ? 0 : kLignesParRequete);
  }
  if (!lu) {
    r.echec = true;
    return r;
  }
  if (lignes > 0) {
    if (ValDepart == -1) {
      // First page: the count estimated from the rows scanned.
      NbResultats =
          gardes.isEmpty()
              ? 0
              : qint64(std::nearbyint(double(lignes) * double(gardes.size()) / double(examinees)));
      r.nbContacts = QString::number(NbResultats) +
                     (c.PageUnique ? QStringLiteral(" CV") : QStringLiteral(" CV env."));
      r.nbContactsFiltre = pages(NbResultats);
    }
    // The next page starts with the first row not examined, also when this page read every
    // row of its query: starting again from the same point would show the same candidates.
    ValDepart = dernier;
  }
  if (c.PageUnique) r.nbContactsFiltre = QStringLiteral("Pages");
  r.filtre = dansListeMotsCles(gardes);
  traceMotsCles(QStringLiteral("RechercheSuite-Filtre-fin"), r.filtre.sql());
  return r;
}
