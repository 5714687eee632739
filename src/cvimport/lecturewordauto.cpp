// Word-processor automation on Linux: LibreOffice run headless converts the document to
// OpenDocument in a private profile and folder, with a time limit; the parts are then read
// in the order the readers expect: header, text frames, body, footer.
#include <unistd.h>

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "cvimport/lecturefic.h"
#include "cvimport/lectureoutils.h"
#include "cvimport/lecturexml.h"
#include "cvimport/lecturezip.h"

namespace ModLectureFic {

using namespace Outils;

namespace {

const QString kProc = u"Lecture Doc"_qs;
QMutex g_mutexConversion;
QAtomicInt g_enCours = 0;
QAtomicInt g_compteur = 0;
QAtomicInt g_delai = 60000;

// Only the system's own installation; never a program found in a temporary folder.
QString cheminSoffice() {
  static const char *candidats[] = {"/usr/lib/libreoffice/program/soffice", "/usr/bin/soffice"};
  for (const char *c : candidats) {
    const QFileInfo info(QString::fromLatin1(c));
    if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
  }
  return QString();
}

// Texts converted ahead by a run over several documents, by path.
struct Prepare {
  qint64 taille = -1;
  QDateTime modification;
  QString texte;
};
QMutex g_mutexLot;
QHash<QString, Prepare> g_lot;

// The extension of a copy: the source's when plain (letters and digits, five at most), else
// "doc". The outside name never reaches the command line.
QString extensionPropre(const QFileInfo &source) {
  const QString extension = source.suffix().toLower();
  if (extension.isEmpty() || extension.size() > 5 ||
      !std::all_of(extension.begin(), extension.end(),
                   [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
    return u"doc"_qs;
  return extension;
}

enum class Conversion { Faite, PasDemarree, Abandonnee };

// One run of LibreOffice converting `copies` to OpenDocument into `dossier`/sortie, within
// `delai` ms; `sortie` receives what it wrote (or why it did not start).
Conversion convertir(const QString &soffice, const QString &travail, const QString &dossier,
                     const QStringList &copies, int delai, QString *sortie) {
  QProcess p;
  p.setProgram(soffice);
  p.setArguments(
      QStringList{u"-env:UserInstallation="_qs +
                      QUrl::fromLocalFile(travail + u"/profil-lo"_qs).toString(QUrl::FullyEncoded),
                  u"--headless"_qs, u"--nologo"_qs, u"--norestore"_qs, u"--convert-to"_qs,
                  u"odt"_qs, u"--outdir"_qs, dossier + u"/sortie"_qs} +
      copies);
  p.setWorkingDirectory(dossier);
  p.setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"SAL_USE_VCLPLUGIN"_qs, u"svp"_qs);
  p.setProcessEnvironment(env);
  // Its own process group, so that a conversion past its time is ended with all its children.
  p.setChildProcessModifier([] { ::setsid(); });
  p.start();
  if (!p.waitForStarted(10000)) {
    *sortie = p.errorString();
    return Conversion::PasDemarree;
  }
  if (!p.waitForFinished(delai)) {
    const qint64 pid = p.processId();
    if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
    p.kill();
    p.waitForFinished(5000);
    return Conversion::Abandonnee;
  }
  *sortie = QString::fromLocal8Bit(p.readAll());
  return Conversion::Faite;
}

// Nesting that the walks of a converted document follow; deeper, the document gives no text.
constexpr int kProfondeurMax = 200;
thread_local bool t_tropProfond = false;

bool tropProfond(int profondeur) {
  if (profondeur > kProfondeurMax) t_tropProfond = true;
  return t_tropProfond;
}

// Text of a paragraph, with the word processor's control characters: TAB for a tab,
// U+000B for a line break. Drawings and notes are not part of the running text.
void texteParagraphe(const pugi::xml_node &n, QString &t, int profondeur = 0) {
  if (tropProfond(profondeur)) return;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      t += QString::fromUtf8(c.value());
    } else if (c.type() == pugi::node_element) {
      if (estNom(c, "text:s"))
        t += QString(std::clamp(c.attribute("text:c").as_int(1), 1, 100), u' ');
      else if (estNom(c, "text:tab"))
        t += u'\t';
      else if (estNom(c, "text:line-break"))
        t += QChar(0x000B);
      else if (std::strncmp(c.name(), "draw:", 5) == 0 || estNom(c, "text:note") ||
               estNom(c, "office:annotation") || estNom(c, "text:soft-page-break"))
        continue;
      else
        texteParagraphe(c, t, profondeur + 1);
    }
  }
}

// Text of a run of blocks: each paragraph ends with CR; each table cell ends with CR and
// U+0007, and so does each row.
void texteBlocs(const pugi::xml_node &n, QString &t, int profondeur = 0) {
  if (tropProfond(profondeur)) return;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (estNom(c, "text:p") || estNom(c, "text:h")) {
      texteParagraphe(c, t, profondeur + 1);
      t += u'\r';
    } else if (estNom(c, "table:table-row")) {
      for (pugi::xml_node cell = c.first_child(); cell; cell = cell.next_sibling()) {
        if (!estNom(cell, "table:table-cell")) continue;
        QString ct;
        texteBlocs(cell, ct, profondeur + 1);
        if (ct.endsWith(u'\r')) ct.chop(1);
        t += ct + u"\r\u0007"_qs;
      }
      t += u"\r\u0007"_qs;
    } else if (estNom(c, "text:list") || estNom(c, "text:list-item") ||
               estNom(c, "text:list-header") || estNom(c, "text:section") ||
               estNom(c, "table:table") || estNom(c, "table:table-rows") ||
               estNom(c, "table:table-header-rows") || estNom(c, "table:table-row-group") ||
               estNom(c, "text:index-body") || estNom(c, "text:table-of-content") ||
               estNom(c, "text:illustration-index") || estNom(c, "text:alphabetical-index")) {
      if (estNom(c, "text:table-of-content") || estNom(c, "text:illustration-index") ||
          estNom(c, "text:alphabetical-index")) {
        texteBlocs(c.child("text:index-body"), t, profondeur + 1);
      } else {
        texteBlocs(c, t, profondeur + 1);
      }
    }
  }
}

// A length of the document ("2.54cm", "1in", "12pt", "10mm") in points.
float enPoints(const char *valeur) {
  const QString v = QString::fromUtf8(valeur).trimmed();
  qsizetype i = 0;
  while (i < v.size() && (v[i].isDigit() || v[i] == u'.' || v[i] == u'-' || v[i] == u'+')) ++i;
  const double n = v.left(i).toDouble();
  const QString u = v.mid(i);
  double f = 1.0;
  if (u == u"cm")
    f = 72.0 / 2.54;
  else if (u == u"mm")
    f = 72.0 / 25.4;
  else if (u == u"in")
    f = 72.0;
  else if (u == u"pc")
    f = 12.0;
  return static_cast<float>(n * f);
}

struct Cadre {
  float haut = 0, gauche = 0;
  QString texte;
};

// Text frames and shapes holding text, in the order met; those inside another frame's
// text are part of that text.
void chercherCadres(const pugi::xml_node &n, std::vector<Cadre> &cadres, int profondeur = 0) {
  if (tropProfond(profondeur)) return;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const bool cadre = estNom(c, "draw:frame") && c.child("draw:text-box");
    const bool forme = estNom(c, "draw:custom-shape") && c.child("text:p");
    if (cadre || forme) {
      Cadre k;
      k.haut = enPoints(c.attribute("svg:y").value());
      k.gauche = enPoints(c.attribute("svg:x").value());
      texteBlocs(cadre ? c.child("draw:text-box") : c, k.texte);
      cadres.push_back(k);
    } else {
      chercherCadres(c, cadres, profondeur + 1);
    }
  }
}

QString texteEnteteOuPied(const pugi::xml_node &stylesRacine, const QString &page,
                          const char *partie) {
  pugi::xml_node pages = stylesRacine.child("office:master-styles");
  pugi::xml_node choisie;
  for (pugi::xml_node mp = pages.child("style:master-page"); mp;
       mp = mp.next_sibling("style:master-page")) {
    if (!choisie) choisie = mp;
    if (QString::fromUtf8(mp.attribute("style:name").value()) == page) {
      choisie = mp;
      break;
    }
  }
  QString t;
  if (choisie) texteBlocs(choisie.child(partie), t);
  return t;
}

// Master page of the first page: the one the first paragraph's style names, else Standard.
QString pageMaitresse(const pugi::xml_node &contenu, const pugi::xml_node &texte) {
  pugi::xml_node premier;
  for (pugi::xml_node c = texte.first_child(); c && !premier; c = c.next_sibling())
    if (estNom(c, "text:p") || estNom(c, "text:h") || estNom(c, "table:table") ||
        estNom(c, "text:list"))
      premier = c;
  const char *style =
      premier.attribute(estNom(premier, "table:table") ? "table:style-name" : "text:style-name")
          .value();
  for (pugi::xml_node s = contenu.child("office:automatic-styles").first_child(); s;
       s = s.next_sibling())
    if (std::strcmp(s.attribute("style:name").value(), style) == 0 &&
        s.attribute("style:master-page-name"))
      return QString::fromUtf8(s.attribute("style:master-page-name").value());
  return u"Standard"_qs;
}

}  // namespace

QString TexteDocumentConverti(const QString &odt) {
  ArchiveZip archive(odt);
  auto contenu = archive.lire(u"content.xml"_qs);
  if (!contenu) {
    logErreur(kProc, 2, u"document converti illisible"_qs);
    return QString();
  }
  pugi::xml_document doc, styles;
  auto st = archive.lire(u"styles.xml"_qs);
  if (!chargerXml(doc, *contenu, archive.nom(), u"content.xml"_qs) ||
      (st && !chargerXml(styles, *st, archive.nom(), u"styles.xml"_qs)))
    return QString();
  t_tropProfond = false;
  const pugi::xml_node racine = doc.child("office:document-content");
  const pugi::xml_node corps = racine.child("office:body").child("office:text");
  const QString page = pageMaitresse(racine, corps);
  const pugi::xml_node stylesRacine = styles.child("office:document-styles");

  QString t = texteEnteteOuPied(stylesRacine, page, "style:header");

  std::vector<Cadre> cadres;
  chercherCadres(corps, cadres);
  std::stable_sort(cadres.begin(), cadres.end(), [](const Cadre &a, const Cadre &b) {
    return a.haut != b.haut ? a.haut < b.haut : a.gauche < b.gauche;
  });
  for (Cadre &c : cadres) {
    // The box's text without its final paragraph mark, cut where a record separator would be.
    QString texte = c.texte;
    if (!texte.isEmpty()) texte.chop(1);
    texte = texte.section(u";-|-;"_qs, 0, 0);
    t += u"\r\n\r\n"_qs + texte;
  }

  QString corpsTexte;
  texteBlocs(corps, corpsTexte);
  t += CRLF + corpsTexte;
  t += CRLF + texteEnteteOuPied(stylesRacine, page, "style:footer");
  if (t_tropProfond) {
    logErreur(kProc, 6,
              u"document converti imbriqué sur plus de "_qs + QString::number(kProfondeurMax) +
                  u" niveaux : aucun texte n'en est lu"_qs);
    return QString();
  }
  return t;
}

void FixerDelaiConversion(int millisecondes) {
  g_delai = std::max(1, millisecondes);
}
int DelaiConversion() {
  return g_delai.loadRelaxed();
}

bool WordEnCours() {
  return g_enCours.loadRelaxed() > 0;
}

bool VerifierWord() {
  return !cheminSoffice().isEmpty();
}

QString LireDocParWord(const QString &chemin) {
  const QString soffice = cheminSoffice();
  if (soffice.isEmpty()) {
    logErreur(kProc, 1, u"LibreOffice est introuvable"_qs);
    return QString();
  }
  const QFileInfo source(chemin);
  if (!source.isFile()) {
    logErreur(kProc, 53, u"Fichier introuvable : "_qs + source.fileName());
    return QString();
  }
  {
    // A text made by a run over several documents, the file unchanged since.
    QMutexLocker garde(&g_mutexLot);
    const auto it = g_lot.constFind(chemin);
    if (it != g_lot.cend()) {
      const Prepare p = it.value();
      g_lot.erase(it);
      if (p.taille == source.size() && p.modification == source.lastModified()) return p.texte;
    }
  }

  // One conversion at a time: the profile is shared by this process's conversions.
  QMutexLocker verrou(&g_mutexConversion);
  g_enCours.ref();
  const QString travail = DossierTravail();
  const QString dossier =
      travail + u"/conv-"_qs + QString::number(g_compteur.fetchAndAddRelaxed(1));
  QDir(dossier).removeRecursively();
  QDir().mkpath(dossier + u"/sortie"_qs);

  const QString copie = dossier + u"/document."_qs + extensionPropre(source);
  QString texte;
  if (!QFile::copy(chemin, copie)) {
    logErreur(kProc, 75, u"Copie impossible de "_qs + source.fileName());
  } else {
    QString sortie;
    const Conversion c = convertir(soffice, travail, dossier, {copie}, DelaiConversion(), &sortie);
    if (c == Conversion::PasDemarree) {
      logErreur(kProc, 429, u"LibreOffice n'a pas démarré : "_qs + sortie);
    } else if (c == Conversion::Abandonnee) {
      logErreur(kProc, 1004,
                u"Conversion abandonnée après "_qs + QString::number(DelaiConversion()) +
                    u" ms : "_qs + source.fileName());
    } else {
      const QString odt = dossier + u"/sortie/document.odt"_qs;
      if (!QFileInfo::exists(odt))
        logErreur(kProc, 5,
                  u"Conversion impossible de "_qs + source.fileName() + u" : "_qs +
                      sortie.trimmed().left(300));
      else
        texte = TexteDocumentConverti(odt);
    }
  }
  QDir(dossier).removeRecursively();
  g_enCours.deref();
  return texte;
}

int PreparerParLot(const QStringList &chemins) {
  const QString soffice = cheminSoffice();
  if (soffice.isEmpty() || chemins.isEmpty()) return 0;
  QMutexLocker verrou(&g_mutexConversion);
  g_enCours.ref();
  const QString travail = DossierTravail();
  const QString dossier = travail + u"/lot-"_qs + QString::number(g_compteur.fetchAndAddRelaxed(1));
  QDir(dossier).removeRecursively();
  QDir().mkpath(dossier + u"/sortie"_qs);
  // Copies under fixed, clean names, numbered in the list's order.
  QStringList copies;
  QList<std::pair<QString, QFileInfo>> sources;
  for (const QString &chemin : chemins) {
    const QFileInfo source(chemin);
    if (!source.isFile()) continue;
    const QString copie = dossier + u"/document-"_qs + QString::number(sources.size()) + u'.' +
                          extensionPropre(source);
    if (!QFile::copy(chemin, copie)) continue;
    copies << copie;
    sources.append({chemin, source});
  }
  int prets = 0;
  if (!copies.isEmpty()) {
    // The time of one conversion, and a few seconds more for each document.
    const int delai = DelaiConversion() + 5000 * int(copies.size());
    QString sortie;
    // A run past its time is stopped: what it converted is kept, the others are read alone.
    convertir(soffice, travail, dossier, copies, delai, &sortie);
    QMutexLocker garde(&g_mutexLot);
    for (qsizetype i = 0; i < sources.size(); ++i) {
      const QString odt = dossier + u"/sortie/document-"_qs + QString::number(i) + u".odt"_qs;
      if (!QFileInfo::exists(odt)) continue;
      const QString texte = TexteDocumentConverti(odt);
      if (texte.isEmpty()) continue;
      const QFileInfo &source = sources.at(i).second;
      g_lot.insert(sources.at(i).first, {source.size(), source.lastModified(), texte});
      ++prets;
    }
  }
  QDir(dossier).removeRecursively();
  g_enCours.deref();
  return prets;
}

void OublierLot() {
  QMutexLocker garde(&g_mutexLot);
  g_lot.clear();
}

}  // namespace ModLectureFic
