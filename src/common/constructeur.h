#pragma once
// A text gathered piece by piece in one buffer grown by whole chunks, so that appending
// many small pieces (JSON strings, script output) never copies the whole text each time.
#include <QString>

class cStringBuilder {
 public:
  cStringBuilder() = default;

  qint32 Length() const { return m_utilise; }
  qint32 Capacity() const { return qint32(m_tampon.size()); }
  qint32 ChunkSize() const { return m_morceau; }
  void setChunkSize(qint32 caracteres) { m_morceau = caracteres; }

  // The content; the spare room after it is not part of it.
  QString toString() const;
  // Replaces the content; the buffer is never shrunk here, except by the empty text
  // which empties everything.
  void TheString(const QString &texte);

  void Clear();
  void Append(const QString &texte);
  void Append(QChar c);
  // Append, then CR LF.
  void AppendNL(const QString &texte);
  void AppendByVal(QString texte) { Append(texte); }

  // Insert before character `index` (0 to Length()); false and nothing changed outside.
  bool Insert(qint32 index, const QString &texte);
  bool InsertByVal(qint32 index, QString texte) { return Insert(index, texte); }
  // Removes `longueur` characters from `index`; false and nothing changed unless the range
  // lies inside the content.
  bool Remove(qint32 index, qint32 longueur);

  // Position (from 1) of `cherche` in the content from position `depart` (from the first
  // character when 0 or less); 0 when absent or when the match would run into spare room.
  qint32 Find(const QString &cherche, qint32 depart = 1,
              Qt::CaseSensitivity casse = Qt::CaseSensitive) const;

  // Gives back spare room beyond one chunk.
  void HeapMinimize();

 private:
  void agrandir(qint64 necessaire);

  QString m_tampon;  // content in its first m_utilise characters, spare room after
  qint32 m_morceau = 8192;
  qint32 m_utilise = 0;
};
