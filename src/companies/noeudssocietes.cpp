#include "companies/noeudssocietes.h"

#include <QVariant>

#include "common/chaines.h"
#include "companies/arbresocietes.h"
#include "cvanalysis/fonctionnelcv.h"

namespace ArbreSocietes {

namespace {

// The first character of a text (a whole code point, as the base's SUBSTR takes it).
QString premierCaractere(const QString &texte) {
  if (texte.isEmpty()) return QString();
  if (texte.at(0).isHighSurrogate() && texte.size() > 1) return texte.left(2);
  return texte.left(1);
}

// Keys from "0" to "9" in text order: what a leading digit gives.
bool estChiffre(const QString &cle) {
  return cle >= QLatin1String("0") && cle <= QLatin1String("9");
}

const QString kFrance = QStringLiteral("FRANCE");

}  // namespace

// --- nodes -----------------------------------------------------------------------------

QString CleComparee(const QString &cle) {
  // Lower case: leaf keys ("s1234 77") come back unchanged, without a copy.
  return cle.toLower();
}

namespace {

// The number of a company key "s1234" (either case, no leading zero); -1 for any other key.
qint64 numeroCleSociete(const QString &cle) {
  if (cle.size() < 2 || cle.size() > 16 || (cle.at(0) != u's' && cle.at(0) != u'S') ||
      cle.at(1) == u'0')
    return -1;
  qint64 n = 0;
  for (qsizetype i = 1; i < cle.size(); ++i) {
    const char16_t c = cle.at(i).unicode();
    if (c < u'0' || c > u'9') return -1;
    n = n * 10 + (c - u'0');
  }
  return n;
}

// Grown four-fold ahead of need: a tree of 50,000 companies is not re-hashed at every
// doubling.
template <class H>
void agrandirArbreSoc(H &h) {
  if (h.size() >= qsizetype(h.capacity())) h.reserve(qMax<qsizetype>(256, 4 * h.size()));
}

}  // namespace

int *Arbre::place(const QString &cle, bool *nouvelle) {
  // One lookup: the key's place is made, and an unchanged size means it was taken.
  if (const qint64 n = numeroCleSociete(cle); n >= 0 && n < kNumerosDirects) {
    if (n >= m_parNumeroDirect.size())
      m_parNumeroDirect.resize(
          qsizetype(
              qMin<qint64>(kNumerosDirects, qMax<qint64>(n + 1, 2 * m_parNumeroDirect.size()))),
          -1);
    int *p = &m_parNumeroDirect[n];
    *nouvelle = *p < 0;
    return p;
  } else if (n >= 0) {
    agrandirArbreSoc(m_parNumero);
    const qsizetype avant = m_parNumero.size();
    int *p = &m_parNumero[n];
    *nouvelle = m_parNumero.size() != avant;
    return p;
  }
  agrandirArbreSoc(m_parCle);
  const qsizetype avant = m_parCle.size();
  int *p = &m_parCle[CleComparee(cle)];
  *nouvelle = m_parCle.size() != avant;
  return p;
}

int Arbre::ajouter(int parent, const QString &cle, const QString &texte, int image) {
  if (cle.isEmpty()) return -1;
  bool nouvelle = false;
  int *place = this->place(cle, &nouvelle);
  if (!nouvelle) return -1;
  *place = int(m_noeuds.size());
  Noeud n;
  n.cle = cle;
  n.texte = texte;
  n.parent = parent;
  n.image = image;
  m_noeuds.append(std::move(n));
  m_supprime << false;
  ++m_vivants;
  if (parent >= 0) ++m_noeuds[parent].enfants;
  return *place;
}

int Arbre::ajouterRacine(const QString &cle, const QString &texte, int image) {
  return ajouter(-1, cle, texte, image);
}

int Arbre::ajouterEnfant(const QString &cleParent, const QString &cle, const QString &texte,
                         int image) {
  const int parent = chercher(cleParent);
  if (parent < 0) return -1;
  return ajouter(parent, cle, texte, image);
}

int Arbre::ajouterEnfant(int parent, const QString &cle, const QString &texte, int image) {
  if (parent < 0 || parent >= m_noeuds.size() || m_supprime.at(parent)) return -1;
  return ajouter(parent, cle, texte, image);
}

int Arbre::chercher(const QString &cle) const {
  if (const qint64 n = numeroCleSociete(cle); n >= 0)
    return n < kNumerosDirects ? m_parNumeroDirect.value(n, -1) : m_parNumero.value(n, -1);
  return m_parCle.value(CleComparee(cle), -1);
}

bool Arbre::supprimer(const QString &cle) {
  const int index = chercher(cle);
  if (index < 0) return false;
  // Children come after their parent; two levels only, but walk generally.
  QList<int> aSupprimer{index};
  for (int i = index + 1; i < m_noeuds.size(); ++i) {
    if (m_supprime.at(i)) continue;
    if (aSupprimer.contains(m_noeuds.at(i).parent)) aSupprimer << i;
  }
  for (int i : std::as_const(aSupprimer)) {
    m_supprime[i] = true;
    const QString &c = m_noeuds.at(i).cle;
    if (const qint64 n = numeroCleSociete(c); n >= 0 && n < kNumerosDirects)
      m_parNumeroDirect[n] = -1;
    else if (n >= 0)
      m_parNumero.remove(n);
    else
      m_parCle.remove(CleComparee(c));
    --m_vivants;
  }
  const int parent = m_noeuds.at(index).parent;
  if (parent >= 0) --m_noeuds[parent].enfants;
  return true;
}

QList<Noeud> Arbre::noeuds() const {
  if (m_vivants == m_noeuds.size()) return m_noeuds;  // nothing removed: indexes hold
  QList<Noeud> r;
  r.reserve(m_vivants);
  QList<int> nouvelIndex(m_noeuds.size(), -1);
  for (int i = 0; i < m_noeuds.size(); ++i) {
    if (m_supprime.at(i)) continue;
    Noeud n = m_noeuds.at(i);
    if (n.parent >= 0) n.parent = nouvelIndex.at(n.parent);
    nouvelIndex[i] = int(r.size());
    r << n;
  }
  return r;
}

// --- group keys ------------------------------------------------------------------------

QString CleGroupeRang(int mode, const QString &valeur, const QString &pays) {
  QString cle;
  switch (mode) {
    case 1:
      cle = TraitementChaines::Majuscules(valeur);
      break;
    case 2: {
      // An accented initial joins its plain letter, as the count pass keys it ("É" under
      // "E", never a group of its own captioned alike); a letter with no plain form keeps its
      // own group.
      const QString initiale = premierCaractere(valeur);
      cle = TraitementChaines::NormaliserChaine(initiale);
      if (cle.isEmpty()) cle = TraitementChaines::Majuscules(initiale).trimmed();
      break;
    }
    case 3:
      // Accented initials join the plain letter.
      cle = TraitementChaines::NormaliserChaine(premierCaractere(valeur));
      break;
    default:
      if (valeur.size() != 5 || (!pays.isEmpty() && TraitementChaines::Majuscules(pays) != kFrance))
        cle = TraitementChaines::Majuscules(pays);
      else
        cle = TraitementChaines::Majuscules(LibelleRegion(valeur.left(2)));
      break;
  }
  if (cle.isEmpty()) return NonClasse();
  if (mode != 1 && estChiffre(cle)) return NonClasse();
  return cle;
}

QString CleGroupeCompte(int mode, const QVariant &valeur) {
  if (mode == 1) {
    const QString t = valeur.isNull() ? QString() : valeur.toString();
    return t.isEmpty() ? NonClasse() : t;
  }
  if (valeur.isNull()) return mode == 2 ? NonClasse() : QString();
  const QString cle = TraitementChaines::NormaliserChaine(valeur.toString());
  if (mode == 2) return estChiffre(cle) ? QString() : cle;
  // Mode 3: only the letters A to Z make a group.
  if (cle.size() == 1 && cle.at(0) >= QLatin1Char('A') && cle.at(0) <= QLatin1Char('Z')) return cle;
  return QString();
}

bool EstNumerique(const QString &texte) {
  if (texte.isEmpty()) return false;
  for (const QChar c : texte)
    if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('+')) return false;
  return true;
}

// --- regions ---------------------------------------------------------------------------

namespace {

QString chercherRegion(const QString &code) {
  QString r = NonClasse();
  const QString cherche = QLatin1Char(',') + code + QLatin1Char(',');
  for (const QString &item : Fonctionnel::Listes::Regions()) {
    // The codes from the 28th character on, so a name that fills the 30 characters would
    // lend them its end.
    const QString codes = TraitementChaines::CouperBlancs(item.mid(27));
    if ((QLatin1Char(',') + codes + QLatin1Char(',')).contains(cherche))
      r = TraitementChaines::CouperBlancs(item.left(30));
  }
  return r;
}

}  // namespace

QString LibelleRegion(const QString &code) {
  if (code.size() < 2) return NonClasse();
  // The region mode asks for every company: the answers for department codes are kept.
  if (code.size() != 2) return chercherRegion(code);
  static QHash<QString, QString> connus;
  auto it = connus.constFind(code);
  if (it != connus.cend()) return *it;
  const QString r = chercherRegion(code);
  if (connus.size() < 4096) connus.insert(code, r);
  return r;
}

// --- tree dump -------------------------------------------------------------------------

QString Vidage(const QList<Noeud> &noeuds, int mode, QStringList *racines) {
  constexpr int kLongueurMax = 120000;
  const QString prives = QStringLiteral("Contacts PRIVES");
  const QChar v = QLatin1Char(',');
  QString dump;
  for (const Noeud &n : noeuds) {
    const QString parent = n.parent >= 0 ? noeuds.at(n.parent).texte : QString();
    if (n.parent >= 0 && ((parent == NonClasse() && mode != 1) || parent == prives)) continue;
    if (n.parent < 0 && racines && n.texte != NonClasse()) *racines << n.texte;
    dump += parent + v + QString::number(n.enfants) + v + n.cle + v + n.texte + v +
            (n.image > 0 ? QString::number(n.image) : QString()) + v +
            QString::number(n.couleur < 0 ? 0 : n.couleur) + QStringLiteral("\r\n");
    if (dump.size() > kLongueurMax) break;
  }
  return dump;
}

}  // namespace ArbreSocietes
