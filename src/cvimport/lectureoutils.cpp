#include "cvimport/lectureoutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>
#include <QWidget>
#include <utility>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"

namespace ModLectureFic::Outils {

namespace {

// Code points of bytes 0x80 to 0x9F in Windows-1252 (undefined bytes keep their value).
constexpr char16_t k1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString decoder1252(const QByteArray &octets) {
  QString s(octets.size(), Qt::Uninitialized);
  QChar *d = s.data();
  for (qsizetype i = 0; i < octets.size(); ++i) {
    const auto b = static_cast<unsigned char>(octets[i]);
    d[i] = (b >= 0x80 && b < 0xA0) ? QChar(k1252[b - 0x80]) : QChar(b);
  }
  return s;
}

QString decoderTexteFichier(const QByteArray &octets) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = utf8.decode(octets);
  if (!utf8.hasError()) {
    if (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
    return s;
  }
  return decoder1252(octets);
}

std::optional<QString> lireFichierBinaire(const QString &chemin) {
  QFile f(chemin);
  if (!f.exists()) return QString();
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return decoder1252(f.read(200000));
}

QString lireFichier(const QString &chemin) {
  return Systeme::LireFichier(chemin);
}

QString decoderTexte(const QString &texte) {
  return Systeme::DecoderTexte(texte);
}

QString htmlVersTexte(const QString &texte) {
  return Systeme::HtmlVersTexte(texte);
}

QString nomPropre(const QString &texte) {
  return TraitementChaines::NomPropre(texte);
}

void logErreur(const QString &proc, int numero, const QString &description) {
  Systeme::LogError(proc, numero, description);
}

void logDebug(const QString &ou, const QString &etape, const QString &valeur) {
  Systeme::LogDebug(ou, etape, valeur);
}

static bool surFilFenetre() {
  return QCoreApplication::instance() &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

QWidget *feuilleVisible(const QString &nom) {
  // Windows live on the window thread; a reading in a worker sees none.
  if (!surFilFenetre() || !Systeme::FeuilleVisible(nom)) return nullptr;
  return Systeme::FeuilleChargee(nom);
}

void traiterEvenements() {
  if (surFilFenetre()) QCoreApplication::processEvents();
}

}  // namespace ModLectureFic::Outils
