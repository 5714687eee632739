/*
 * Builds a text inside a buffer that is usually longer than it, with m_utilise marking where the
 * content ends. Additions first have agrandir make room, then write over the spare characters and
 * move that mark. Whatever lies past the mark may be old text, so reading and searching must stop
 * there.
 */
#include "common/constructeur.h"

QString cStringBuilder::toString() const {
  if (m_utilise == 0) return QString();
  return m_tampon.left(m_utilise);
}

// Grows by whole chunks: with 8192, an empty buffer needing 8193 characters goes to 16384.
void cStringBuilder::agrandir(qint64 necessaire) {
  // A chunk of zero or less would never grow the buffer: fall back to one character.
  const qint64 pas = m_morceau > 0 ? m_morceau : 1;
  qint64 place = m_tampon.size();
  if (place >= necessaire) return;
  while (place < necessaire) place += pas;
  m_tampon.append(QString(place - m_tampon.size(), QLatin1Char(' ')));
}

void cStringBuilder::TheString(const QString &texte) {
  if (texte.isEmpty()) {
    Clear();
    return;
  }
  agrandir(texte.size());
  m_tampon.replace(0, texte.size(), texte);
  m_utilise = qint32(texte.size());
}

void cStringBuilder::Clear() {
  m_tampon = QString();
  m_utilise = 0;
}

void cStringBuilder::Append(const QString &texte) {
  if (texte.isEmpty()) return;
  agrandir(qint64(m_utilise) + texte.size());
  m_tampon.replace(m_utilise, texte.size(), texte);
  m_utilise += qint32(texte.size());
}

void cStringBuilder::Append(QChar c) {
  agrandir(qint64(m_utilise) + 1);
  m_tampon[m_utilise] = c;
  ++m_utilise;
}

void cStringBuilder::AppendNL(const QString &texte) {
  Append(texte);
  Append(QStringLiteral("\r\n"));
}

bool cStringBuilder::Insert(qint32 index, const QString &texte) {
  if (index < 0 || index > m_utilise) return false;
  if (texte.isEmpty()) return true;
  const qint32 n = qint32(texte.size());
  agrandir(qint64(m_utilise) + n);
  // Taken only after agrandir, which may move the buffer.
  QChar *d = m_tampon.data();
  // The ranges overlap, so the tail is moved from its last character; going forwards would
  // overwrite characters not yet moved.
  std::move_backward(d + index, d + m_utilise, d + m_utilise + n);
  std::copy(texte.constBegin(), texte.constEnd(), d + index);
  m_utilise += n;
  return true;
}

bool cStringBuilder::Remove(qint32 index, qint32 longueur) {
  if (index < 0 || longueur < 0 || qint64(index) + longueur > m_utilise) return false;
  if (longueur == 0) return true;
  QChar *d = m_tampon.data();
  std::move(d + index + longueur, d + m_utilise, d + index);
  m_utilise -= longueur;
  return true;
}

qint32 cStringBuilder::Find(const QString &cherche, qint32 depart,
                            Qt::CaseSensitivity casse) const {
  const qsizetype debut = depart <= 0 ? 0 : depart - 1;
  const qsizetype trouve = m_tampon.indexOf(cherche, debut, casse);
  // Every later match would end further on still, so the first one past the content settles it.
  if (trouve < 0 || trouve + cherche.size() > m_utilise) return 0;
  return qint32(trouve + 1);
}

void cStringBuilder::HeapMinimize() {
  const qint64 pas = m_morceau > 0 ? m_morceau : 1;
  qint64 place = m_tampon.size();
  if (place - m_utilise <= pas) return;
  while (place - m_utilise > pas) place -= pas;
  m_tampon.truncate(place);
  m_tampon.squeeze();
}
