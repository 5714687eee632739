#include "imports/repriselistecsv.h"

#include <QIODevice>

namespace RepriseListe {

namespace {

// Bytes read at a time; also the longest stretch decoded as one piece without a line end.
constexpr qsizetype kMorceau = 64 * 1024;
// Blanks looked at after a closing quote, before the separator or the line end.
constexpr qsizetype kMaxBlancs = 256;

QString messageIllisible(const QString &nom) {
  return QStringLiteral("Le fichier %1 ne peut pas être lu.").arg(nom);
}

// Where to cut `o` (no line end in it) so that no UTF-8 sequence is split: before the lead
// byte of its last sequence when that sequence may be unfinished.
qsizetype coupureSure(const QByteArray &o) {
  const qsizetype n = o.size();
  for (qsizetype k = 1; k <= 4 && k <= n; ++k) {
    const auto b = static_cast<unsigned char>(o.at(n - k));
    if (b < 0x80) return n;
    if (b >= 0xC0) {
      const int longueur = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      return k < longueur ? n - k : n;
    }
  }
  return n;
}

// A stretch of a single-byte or UTF-8 file: UTF-8 when valid, else Windows-1252. Deciding
// stretch by stretch reads a file that mixes both (rows added by another program) as well.
QString decoderTroncon(const QByteArray &o) {
  return Systeme::EstUtf8Valide(o) ? QString::fromUtf8(o) : Systeme::DepuisCp1252(o);
}

}  // namespace

// --- TexteListe --------------------------------------------------------------------------

TexteListe::TexteListe() = default;
TexteListe::~TexteListe() = default;

bool TexteListe::ouvrir(const QString &chemin) {
  m_fichier = std::make_unique<QFile>(chemin);
  if (!m_fichier->open(QIODevice::ReadOnly)) {
    m_erreur = messageIllisible(chemin);
    m_appareil = nullptr;
    return false;
  }
  m_appareil = m_fichier.get();
  if (preparer()) return true;
  m_erreur = messageIllisible(chemin);
  return false;
}

bool TexteListe::ouvrir(QIODevice *appareil) {
  m_fichier.reset();
  m_appareil = appareil;
  if (preparer()) return true;
  m_erreur = messageIllisible(QStringLiteral("donné"));
  return false;
}

bool TexteListe::preparer() {
  m_erreur.clear();
  if (!m_appareil || !m_appareil->isReadable() || !m_appareil->seek(0)) return false;
  const QByteArray debut = m_appareil->read(4096);
  int marque = 0;
  m_forme = Systeme::DetecterFormeUnicode(debut, &marque);
  if (m_forme != Systeme::FormeUnicode::Aucune) {
    m_decodeur = Systeme::DecodeurUnicode(m_forme);
    return m_appareil->seek(marque);
  }
  return m_appareil->seek(debut.startsWith("\xEF\xBB\xBF") ? 3 : 0);
}

bool TexteListe::lire(QString &morceau) {
  morceau.clear();
  if (!m_appareil) return false;
  while (morceau.isEmpty()) {
    if (m_forme != Systeme::FormeUnicode::Aucune) {
      const QByteArray o = m_appareil->read(kMorceau);
      if (o.isEmpty()) {
        // A unit cut by the end of the file is dropped, as the decoder keeps it waiting.
        return false;
      }
      morceau = m_decodeur.decode(o);
      continue;
    }
    // Single-byte or UTF-8: whole lines at a time, each stretch decoded by itself.
    QByteArray o = m_appareil->read(kMorceau);
    if (o.isEmpty()) return false;
    qsizetype fin = o.size();
    if (!m_appareil->atEnd()) {
      // Up to the last line end; the rest of the line comes with the next piece.
      qsizetype k = fin - 1;
      while (k >= 0 && o.at(k) != '\n' && o.at(k) != '\r') --k;
      fin = k >= 0 ? k + 1 : coupureSure(o);
      if (fin == 0) fin = o.size();  // a stretch of bytes that are not text at all
      if (fin < o.size()) m_appareil->seek(m_appareil->pos() - (o.size() - fin));
    }
    qsizetype debut = 0;
    for (qsizetype i = 0; i < fin; ++i) {
      const char c = o.at(i);
      if (c != '\n' && c != '\r') continue;
      morceau += decoderTroncon(o.sliced(debut, i - debut));
      morceau += QLatin1Char(c);
      debut = i + 1;
    }
    if (debut < fin) morceau += decoderTroncon(o.sliced(debut, fin - debut));
  }
  return true;
}

// --- FluxTexte ---------------------------------------------------------------------------

bool FluxTexte::voir(qsizetype k, QChar *c) {
  while (m_pos + k >= m_tampon.size()) {
    if (m_epuise) return false;
    // What has been read goes: the buffer holds the look-ahead and one piece.
    if (m_pos > 0) {
      m_tampon.remove(0, m_pos);
      m_pos = 0;
    }
    QString morceau;
    if (!m_texte.lire(morceau)) {
      m_epuise = true;
      return false;
    }
    m_tampon += morceau;
  }
  if (c) *c = m_tampon.at(m_pos + k);
  return true;
}

bool FluxTexte::finDeLigne(qsizetype k, int *longueur) {
  QChar c;
  if (!voir(k, &c)) return false;
  if (c == QLatin1Char('\n')) {
    *longueur = 1;
    return true;
  }
  if (c != QLatin1Char('\r')) return false;
  QChar s;
  *longueur = voir(k + 1, &s) && s == QLatin1Char('\n') ? 2 : 1;
  return true;
}

bool FluxTexte::lireLigne(QString &ligne, qsizetype maximum) {
  ligne.clear();
  if (fin()) return false;
  int longueur = 0;
  while (!finDeLigne(0, &longueur)) {
    QChar c;
    if (!voir(0, &c)) return true;
    if (ligne.size() <= maximum) ligne += c;
    avancer();
  }
  avancer(longueur);
  return true;
}

// --- LecteurCsv --------------------------------------------------------------------------

LecteurCsv::LecteurCsv(TexteListe &texte, const QString &separateur)
    : m_flux(texte), m_texte(texte), m_separateur(separateur) {
  if (m_separateur.contains(QLatin1Char('\r')) || m_separateur.contains(QLatin1Char('\n')))
    m_separateur.clear();
  m_guillemets = !m_separateur.contains(QLatin1Char('"'));
}

bool LecteurCsv::separateurA(qsizetype k) {
  if (m_separateur.isEmpty()) return false;
  for (qsizetype i = 0; i < m_separateur.size(); ++i) {
    QChar c;
    if (!m_flux.voir(k + i, &c) || c != m_separateur.at(i)) return false;
  }
  return true;
}

qsizetype LecteurCsv::fermetureA(qsizetype k) {
  // A closing quote is followed, past a few blanks, by the separator or the line end.
  QChar b;
  qsizetype i = k;
  while (i - k < kMaxBlancs && !separateurA(i) && m_flux.voir(i, &b) &&
         (b == QLatin1Char(' ') || b == QLatin1Char('\t')))
    ++i;
  int longueur = 0;
  if (!m_flux.voir(i, nullptr) || m_flux.finDeLigne(i, &longueur) || separateurA(i)) return i;
  return -1;
}

bool LecteurCsv::suiteGuillemets(qsizetype k, bool naif, qint64 *lignes) {
  *lignes = 0;
  for (qsizetype j = k; j <= kMaxEnregistrement;) {
    QChar c;
    if (!m_flux.voir(j, &c)) return false;  // the file ends inside the value
    int longueur = 0;
    if (m_flux.finDeLigne(j, &longueur)) {
      ++*lignes;
      j += longueur;
      continue;
    }
    if (c != QLatin1Char('"')) {
      ++j;
      continue;
    }
    // As suivant() reads a quote.
    QChar s;
    if (m_flux.voir(j + 1, &s) && s == QLatin1Char('"')) {
      if (naif && fermetureA(j + 2) >= 0) return true;
      j += 2;
      continue;
    }
    return fermetureA(j + 1) >= 0;  // the closing quote, or a stray one
  }
  return false;
}

QStringList LecteurCsv::cellulesRecuperees(QStringView t, bool *nonFerme) const {
  *nonFerme = false;
  const qsizetype n = t.size();
  const auto separateur = [&](qsizetype i) {
    return !m_separateur.isEmpty() && t.mid(i).startsWith(m_separateur);
  };
  // Past the blanks after a quote ending at `i`: where the separator or the end stands; -1
  // when something else follows.
  const auto fermeture = [&](qsizetype i) -> qsizetype {
    qsizetype k = i;
    while (k < n && k - i < kMaxBlancs && !separateur(k) &&
           (t[k] == QLatin1Char(' ') || t[k] == QLatin1Char('\t')))
      ++k;
    return k == n || separateur(k) ? k : -1;
  };
  QStringList r;
  qsizetype i = 0;
  for (;;) {
    QString c;
    if (i < n && m_guillemets && t[i] == QLatin1Char('"')) {
      // Closed by a quote (or two: the value's last quote and the closing one) before the
      // separator, or by the line's end.
      bool ferme = false;
      for (++i; i < n;) {
        if (t[i] != QLatin1Char('"')) {
          c += t[i++];
          continue;
        }
        const bool double_ = i + 1 < n && t[i + 1] == QLatin1Char('"');
        const qsizetype f = fermeture(i + (double_ ? 2 : 1));
        if (double_) c += QLatin1Char('"');
        if (f >= 0) {
          i = f;
          ferme = true;
          break;
        }
        if (!double_) c += QLatin1Char('"');
        i += double_ ? 2 : 1;
      }
      // No quote before a separator nor at the end: the value never closed, and the cells
      // after its quote, separators and all, are packed into it.
      if (!ferme && !m_separateur.isEmpty() && c.contains(m_separateur)) *nonFerme = true;
    } else {
      while (i < n && !separateur(i)) c += t[i++];
    }
    r << c;
    if (i >= n) return r;
    i += m_separateur.size();
    if (i >= n) {
      r << QString();  // the line ends with a separator: an empty last cell
      return r;
    }
  }
}

QString SeparateurIndique(const QString &ligne) {
  QStringView t(ligne);
  while (!t.isEmpty() && (t.back() == QLatin1Char('\r') || t.back() == QLatin1Char('\n')))
    t.chop(1);
  if (t.size() > 64) return {};
  // Between quotes, what follows the closing one is only separators or blanks.
  QStringView reste;
  if (t.startsWith(QLatin1Char('"'))) {
    const qsizetype fin = t.indexOf(QLatin1Char('"'), 1);
    if (fin < 0) return {};
    reste = t.sliced(fin + 1);
    t = t.sliced(1, fin - 1);
  }
  if (t.size() < 5 || !t.startsWith(QLatin1String("sep="), Qt::CaseInsensitive)) return {};
  const QChar s = t.at(4);
  if (s == QLatin1Char('"') || s == QLatin1Char('\r') || s == QLatin1Char('\n')) return {};
  for (const QStringView partie : {t.sliced(5), reste})
    for (const QChar c : partie)
      if (c != s && c != QLatin1Char(' ')) return {};
  return QString(s);
}

void LecteurCsv::passerIndication() {
  QString ligne;
  int longueur = 0;
  qsizetype k = 0;
  for (QChar c; k <= 64 && !m_flux.finDeLigne(k, &longueur) && m_flux.voir(k, &c); ++k) ligne += c;
  if (k > 64 || SeparateurIndique(ligne).isEmpty()) return;
  m_flux.avancer(k + longueur);
  if (longueur > 0) ++m_ligne;
}

bool LecteurCsv::suivant(Enregistrement &e) {
  e = Enregistrement();
  if (!m_erreur.isEmpty()) return false;
  if (m_debut) {
    m_debut = false;
    passerIndication();
  }
  // Blank lines are no records.
  int longueur = 0;
  while (m_flux.finDeLigne(0, &longueur)) {
    m_flux.avancer(longueur);
    ++m_ligne;
  }
  if (m_flux.fin()) {
    if (!m_texte.erreur().isEmpty()) m_erreur = m_texte.erreur();
    return false;
  }
  e.ligne = m_ligne;
  m_lignesSures = 0;
  QString cellule;
  bool entreGuillemets = false, debutCellule = true, naif = false;
  qsizetype debutBrut = 0;  // where the quoted value being read starts in e.brut
  // Two quotes before the separator met in that value: the rule reads them as a quote of the
  // value, a writer that does not double quotes as its last quote and the closing one.
  bool fermeturePossible = false;
  const auto garder = [&](QString &&c) {
    if (e.valeurs.size() < kMaxCellules)
      e.valeurs << std::move(c);
    else
      ++e.cellulesEnTrop;
    c.clear();
  };
  const auto tropLong = [&] {
    m_erreur = QStringLiteral(
                   "L'enregistrement qui commence à la ligne %1 dépasse %2 caractères : un "
                   "guillemet n'est sans doute pas fermé. La lecture s'arrête à cette ligne.")
                   .arg(e.ligne)
                   .arg(kMaxEnregistrement);
    return false;
  };
  // A stray quote in the quoted value: the rest of its line is read again from the value's
  // opening quote (cellulesRecuperees), and the record ends at the line's end.
  const auto recuperer = [&](int longueur) {
    bool nonFerme = false;
    const QStringList cellules = cellulesRecuperees(QStringView(e.brut).mid(debutBrut), &nonFerme);
    e.guillemetNonFerme = nonFerme;
    cellule.clear();
    for (QString r : cellules) garder(std::move(r));
    if (longueur > 0) {
      m_flux.avancer(longueur);
      ++m_ligne;
    }
    e.guillemetIsole = true;
    return true;
  };
  for (;;) {
    if (e.brut.size() > kMaxEnregistrement) return tropLong();
    QChar c;
    if (!m_flux.voir(0, &c)) {
      e.guillemetOuvert = entreGuillemets;
      garder(std::move(cellule));
      return true;
    }
    if (entreGuillemets) {
      if (c == QLatin1Char('"')) {
        QChar s;
        const bool double_ = m_flux.voir(1, &s) && s == QLatin1Char('"');
        // A writer that does not double the quotes of a value ("Bar "Le Central"") ends it
        // with two quotes: once such a quote was met, two quotes before the separator are
        // the value's last quote and the closing one.
        const qsizetype fermeture = fermetureA(double_ && naif ? 2 : 1);
        if (double_ && !(naif && fermeture >= 0)) {
          if (!naif && fermetureA(2) >= 0) fermeturePossible = true;
          cellule += c;
          e.brut += QStringLiteral("\"\"");
          m_flux.avancer(2);
          continue;
        }
        if (fermeture >= 0) {
          // The closing quote, the blanks after it (kept in the record as written only).
          if (double_) cellule += c;
          for (qsizetype i = 0; i < fermeture; ++i) {
            QChar b;
            m_flux.voir(0, &b);
            e.brut += b;
            m_flux.avancer();
          }
          entreGuillemets = false;
          m_lignesSures = 0;
          continue;
        }
        if (fermeturePossible) {
          // A stray quote after two quotes that could have closed the value ("Bermuda"",
          // "32.18...): read again from the opening quote, up to the line's end.
          QChar x;
          while (m_flux.voir(0, &x) && !m_flux.finDeLigne(0, &longueur)) {
            if (e.brut.size() > kMaxEnregistrement) return tropLong();
            e.brut += x;
            m_flux.avancer();
          }
          if (!m_flux.finDeLigne(0, &longueur)) longueur = 0;
          return recuperer(longueur);
        }
        // Any other quote belongs to the value (a quote its writer did not double).
        naif = true;
      } else if (m_flux.finDeLigne(0, &longueur)) {
        if (m_lignesSures == 0) {
          qint64 lignes = 0;
          // What follows is no rest of the value: the record ends at this line end.
          if (!suiteGuillemets(longueur, naif, &lignes)) return recuperer(longueur);
          m_lignesSures = lignes + 1;
          fermeturePossible = false;
        }
        --m_lignesSures;
        const QString fin = longueur == 2 ? QStringLiteral("\r\n") : QString(c);
        cellule += fin;
        e.brut += fin;
        m_flux.avancer(longueur);
        ++m_ligne;
        continue;
      }
      cellule += c;
      e.brut += c;
      m_flux.avancer();
      continue;
    }
    if (debutCellule && m_guillemets && c == QLatin1Char('"')) {
      entreGuillemets = true;
      naif = fermeturePossible = false;
      debutCellule = false;
      debutBrut = e.brut.size();
      e.brut += c;
      m_flux.avancer();
      continue;
    }
    debutCellule = false;
    if (separateurA(0)) {
      garder(std::move(cellule));
      e.brut += m_separateur;
      m_flux.avancer(m_separateur.size());
      debutCellule = true;
      continue;
    }
    if (m_flux.finDeLigne(0, &longueur)) {
      m_flux.avancer(longueur);
      ++m_ligne;
      garder(std::move(cellule));
      return true;
    }
    cellule += c;
    e.brut += c;
    m_flux.avancer();
  }
}

QString SurUneLigne(const QString &cellule) {
  QString t = cellule;
  t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  for (QChar &c : t)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
      c = QLatin1Char(' ');
  return t;
}

}  // namespace RepriseListe
