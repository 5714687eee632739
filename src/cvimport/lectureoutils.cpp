#include "cvimport/lectureoutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>
#include <QWidget>
#include <utility>

#include "common/fenetres.h"
#include "common/journal.h"

namespace ModLectureFic::Outils {

namespace {

// Code points of bytes 0x80 to 0x9F in Windows-1252 (undefined bytes keep their value).
constexpr char16_t k1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

using Paire = std::pair<const char16_t *, const char16_t *>;

QString appliquer(QString texte, std::initializer_list<Paire> paires) {
  for (const auto &[de, vers] : paires)
    texte.replace(QString::fromUtf16(de), QString::fromUtf16(vers));
  return texte;
}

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
  QFile f(chemin);
  if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly)) return QString();
  const QString brut = decoderTexteFichier(f.readAll());
  // Lines end at CR or CR LF; a lone LF stays inside its line.
  QStringList lignes;
  QString ligne;
  for (qsizetype i = 0; i < brut.size(); ++i) {
    const QChar c = brut[i];
    if (c == u'\r') {
      lignes << ligne;
      ligne.clear();
      if (i + 1 < brut.size() && brut[i + 1] == u'\n') ++i;
    } else {
      ligne += c;
    }
  }
  if (!ligne.isEmpty()) lignes << ligne;
  return lignes.join(CRLF);
}

QString decoderTexte(const QString &source) {
  QString t = source;
  if (t.contains(u"&#"))
    t = appliquer(
        t, {{u"&#0183;", u""},      {u"&#160;", u""},     {u"&#039;", u"'"},  {u"&#032;", u" "},
            {u"&#191;", u" "},      {u"&#206;", u"I"},    {u"&#201;", u"E"},  {u"&#207;", u"I"},
            {u"&#202;", u"Ê"},      {u"&#214;", u"Ö"},    {u"&#224;", u""},   {u"&#228;", u"ä"},
            {u"&#232;", u"è"},      {u"&#231;", u"ç"},    {u"&#233;", u"é"},  {u"&#234;", u"ê"},
            {u"&#235;", u"ë"},      {u"&#238;", u"î"},    {u"&#239;", u"ï"},  {u"&#244;", u"ô"},
            {u"&#246;", u"ö"},      {u"&#252;", u"ü"},    {u"&#339;", u"oe"}, {u"&#39;", u"'"},
            {u"&#32;", u" "},       {u"&#61656;", u"- "}, {u"&#8211;", u""},  {u"&#8217;", u"'"},
            {u"&#8226;", u"\r\n- "}});
  if (t.contains(u'&'))
    t = appliquer(t, {{u"&agrave;", u"à"},
                      {u"&apos;", u"'"},
                      {u"&amp;", u" et "},
                      {u"&eacute;", u"é"},
                      {u"&ocirc;", u"ô"},
                      {u"&icirc;", u"î"},
                      {u"&Icirc;", u"î"},
                      {u"&ecirc;", u"ê"},
                      {u"&egrave;", u"è"},
                      {u"&euro;", u"€"},
                      {u"&gt;", u" "},
                      {u"&deg;", u"°"},
                      {u"&nbsp;", u" "},
                      {u"&quot;", u"'"},
                      {u"&raquo;", u">>"},
                      {u"&rsquo;", u"'"}});
  if (t.contains(u'=')) {
    t = appliquer(t, {{u"=\r\n", u""},   {u"=09", u""},      {u"=0A", u"\r\n"},  {u"=0D", u""},
                      {u"=20", u" "},    {u"=25", u"%"},     {u"=2C", u","},     {u"=2E", u"."},
                      {u"=2", u" "},     {u"=3A", u":"},     {u"=3D", u""},      {u"=3F", u"?"},
                      {u"=40", u"@"},    {u"=85", u"..."},   {u"=92", u"'"},     {u"=9C", u"oe"},
                      {u"=A0", u""},     {u"=AB", u"''"},    {u"=B0", u""},      {u"=B", u"o"},
                      {u"=C0", u"A"},    {u"=C2=AB", u"''"}, {u"=C2=BB", u"''"}, {u"=C2", u""},
                      {u"=C3=AE", u"î"}, {u"=C3=A9", u"é"},  {u"=C3=A0", u"à"},  {u"=C3", u"à"},
                      {u"=C9", u"E"}});
    if (t.contains(u"=E"))
      t = appliquer(t, {{u"=E2=80=99", u"'"},
                        {u"=E0", u"à"},
                        {u"=E2", u"â"},
                        {u"=E7", u"ç"},
                        {u"=E8", u"è"},
                        {u"=E9", u"é"},
                        {u"=EA", u"ê"},
                        {u"=EB", u"ë"},
                        {u"=EE", u"i"},
                        {u"=EF", u"i"},
                        {u"=E", u"e"}});
    t = appliquer(t, {{u"=F4", u"o"},
                      {u"=F6", u"ö"},
                      {u"=FB", u"u"},
                      {u"=oB", u"''"},
                      {u"â=80=99", u"'"},
                      {u"â=82=AC", u"Eur"},
                      {u"à=A8", u"ê"},
                      {u"à=AA", u"è"},
                      {u"à=AE", u"î"}});
  }
  t.replace(QChar(0x2021), u"ç"_qs);
  if (t.contains(u'â'))
    t = appliquer(t, {{u"â\u20AC\u00A6", u""},
                      {u"â\u20AC\u00F4", u"-"},
                      {u"â\u20AC\u2122", u"'"},
                      {u"â\u20AC\u00A2", u"- "},
                      {u"â\u20AC\u201D", u"à"},
                      {u"â\u20AC\u00AF", u""},
                      {u"â\u20AC\u201C", u"-"}});
  if (t.contains(u'Ã'))
    t = appliquer(t,
                  {{u"Ã\u00AB", u"ë"}, {u"Å\u00BD", u"Z"}, {u"Ã\u2013", u"Ö"}, {u"Ã\u00E8", u"Ê"},
                   {u"Ã\u00A4", u"ä"}, {u"Ã\u00BB", u"û"}, {u"Ã\u00A7", u"ç"}, {u"Ã\u00A9", u"é"},
                   {u"Ã\u00AE", u"i"}, {u"Ã\u00A8", u"è"}, {u"Ã\u00B4", u"ô"}, {u"Ã\u2039", u"E"},
                   {u"Ã\u00A0", u"à"}, {u"Ã\u201A", u"A"}, {u"Ã\u20AC", u"A"}, {u"Ã\u00A2", u"â"},
                   {u"Ã\u2030", u"E"}, {u"Ã\u201D", u"O"}, {u"Ã\u00B6", u"ö"}, {u"Ã\u00AA", u"ê"},
                   {u"Ã\u00BC", u"ü"}, {u"Â", u""}});
  t = appliquer(t, {{u"a\u2030", u"E"},
                    {u"\u0160", u"è"},
                    {u"\u00FF", u"_"},
                    {u"?=", u"."},
                    {u"\\'", u"'"},
                    {u"\\351", u"é"},
                    {u"\u02C6", u"ê"},
                    {u"\u201A", u"é"},
                    {u"\u201C", u"ô"},
                    {u"=\r\n", u""}});
  return t;
}

QString htmlVersTexte(const QString &source) {
  QString t = source;
  t.replace(u"</text:p"_qs, u"<br></text:p"_qs);
  t.remove(u'\t');
  t.remove(u'\n');
  t.remove(u'\r');
  const QStringList morceaux = t.split(u'>');
  QString sortie;
  static const QString interdits[] = {u"{"_qs, u"["_qs, u"()"_qs, u"//"_qs, u"document."_qs};
  for (qsizetype i = 1; i < morceaux.size(); ++i) {
    const QString m = morceaux[i].trimmed();
    const qsizetype k = m.indexOf(u'<');
    if (k <= 3) continue;
    bool garde = true;
    for (const QString &x : interdits)
      if (m.contains(x)) {
        garde = false;
        break;
      }
    if (garde) sortie += m.left(k) + CRLF;
  }
  sortie.replace(u" \r\n"_qs, CRLF);
  for (const char16_t *mot :
       {u" of", u" in", u" by", u" the", u" for", u" de", u" pour", u" du", u" des", u" et"}) {
    const QString m = QString::fromUtf16(mot);
    sortie.replace(m + CRLF, m + u' ');
  }
  if (sortie.endsWith(CRLF)) sortie.chop(2);
  return decoderTexte(sortie).trimmed();
}

QString nomPropre(const QString &texte) {
  QString r = texte;
  for (qsizetype i = 0; i < r.size(); ++i) {
    const bool debut = i == 0 || r[i - 1] == u' ' || r[i - 1] == u'-';
    r[i] = debut ? r[i].toUpper() : r[i].toLower();
  }
  return r;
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
