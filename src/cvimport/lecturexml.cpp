#include "cvimport/lecturexml.h"

#include <cstdlib>
#include <mutex>

#include "cvimport/lectureoutils.h"

namespace ModLectureFic::Outils {

namespace {

// What the parse under way on this thread may still allocate; negative when no parse of
// ours is under way (then allocations are not counted: other readers of the program use
// the same library).
thread_local qint64 t_reste = -1;

void *allouer(size_t taille) {
  if (t_reste >= 0) {
    if (static_cast<qint64>(taille) > t_reste) {
      t_reste = 0;
      return nullptr;
    }
    t_reste -= static_cast<qint64>(taille);
  }
  return std::malloc(taille);
}

void liberer(void *p) {
  std::free(p);
}

}  // namespace

bool chargerXml(pugi::xml_document &doc, QByteArray &octets, const QString &nom,
                const QString &partie) {
  // The library's default functions are malloc and free too: memory allocated before this
  // call is freed correctly by the ones set here.
  static std::once_flag installe;
  std::call_once(installe, [] { pugi::set_memory_management_functions(allouer, liberer); });
  doc.reset();
  if (octets.isEmpty()) return true;
  t_reste = Limites::kMemoireXml;
  const pugi::xml_parse_result r =
      doc.load_buffer_inplace(octets.data(), static_cast<size_t>(octets.size()),
                              pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_auto);
  t_reste = -1;
  if (r.status == pugi::status_out_of_memory) {
    doc.reset();
    logRefus(nom, u"la partie "_qs + partie + u" demande plus de "_qs +
                      QString::number(Limites::kMemoireXml / (1024 * 1024)) +
                      u" Mo une fois analysée"_qs);
    return false;
  }
  return true;
}

}  // namespace ModLectureFic::Outils
