// The program file: links only the C library. It settles the allocator's huge pages, then
// loads the shell's library (with every folder's library and Qt's) and runs the program
// (shell/programme.h). The libraries are loaded once per start: bound at the file's own load,
// the start again for huge pages bound them twice (about 70 ms on the big base's start-up).
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

// The program's own file (its name stays the program's in the process list); empty when
// unknown.
bool fichierProgramme(char *fichier, size_t taille) {
  const ssize_t n = ::readlink("/proc/self/exe", fichier, taille - 1);
  if (n <= 0) return false;
  fichier[n] = '\0';
  return true;
}

// Whether the system gives huge pages to a program that asks for them.
bool pagesLargesDisponibles() {
  const int f = ::open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
  if (f < 0) return false;
  char texte[256];
  const ssize_t n = ::read(f, texte, sizeof texte - 1);
  ::close(f);
  if (n <= 0) return false;
  texte[n] = '\0';
  return ::strstr(texte, "[never]") == nullptr;
}

// The memory allocator asks the system for huge pages (2 MB) for its large areas: building a
// tree of 50,000 companies or a month of the agenda then touches hundreds of pages instead of
// tens of thousands, each first touch a fault of the processor (measured on the big local
// base: start-up 0.78 s -> 0.60 s, the regions tree 164 -> 100 ms). The C library reads that
// setting only when a program starts: the program starts itself again once with it, the same
// process, file and arguments (TAMSROW_RELANCE marks the second start: never a third). A
// setting of the user's own (GLIBC_TUNABLES naming glibc.malloc.hugetlb, 0 to refuse) is
// kept, and nothing is done where the system gives no huge pages.
void pagesLarges(char *argv[]) {
  if (::getenv("TAMSROW_RELANCE")) {
    ::unsetenv("TAMSROW_RELANCE");  // the copies this one starts decide for themselves
    return;
  }
  const char *reglages = ::getenv("GLIBC_TUNABLES");
  if (reglages && ::strstr(reglages, "glibc.malloc.hugetlb")) return;
  if (!pagesLargesDisponibles()) return;
  char fichier[4096];
  if (!fichierProgramme(fichier, sizeof fichier)) return;
  static const char kReglage[] = "glibc.malloc.hugetlb=1";
  char avec[8192];
  if (reglages && *reglages) {
    if (::snprintf(avec, sizeof avec, "%s:%s", reglages, kReglage) >= int(sizeof avec)) return;
  } else {
    ::snprintf(avec, sizeof avec, "%s", kReglage);
  }
  // The user's own text, to give back should the start fail.
  char *avant = reglages ? ::strdup(reglages) : nullptr;
  if (::setenv("GLIBC_TUNABLES", avec, 1) == 0 && ::setenv("TAMSROW_RELANCE", "1", 1) == 0)
    ::execv(fichier, argv);
  // Not started again: this copy goes on as it is, and its children without the setting.
  ::unsetenv("TAMSROW_RELANCE");
  if (avant)
    ::setenv("GLIBC_TUNABLES", avant, 1);
  else
    ::unsetenv("GLIBC_TUNABLES");
  ::free(avant);
}

}  // namespace

int main(int argc, char *argv[]) {
  pagesLarges(argv);
  // The shell's library sits beside the program file, in the build as installed.
  char fichier[4096];
  if (!fichierProgramme(fichier, sizeof fichier)) {
    ::fprintf(stderr, "tamsrow : emplacement du programme introuvable\n");
    return 127;
  }
  char *barre = ::strrchr(fichier, '/');
  if (!barre) return 127;
  static const char kBibliotheque[] = "libtamsrow_shell.so";
  char chemin[4096 + sizeof kBibliotheque];
  ::snprintf(chemin, sizeof chemin, "%.*s/%s", int(barre - fichier), fichier, kBibliotheque);
  // Global, as the libraries a program links: the plugins Qt loads later see their symbols
  // first (the data library's answer to the MySQL driver's connection, data/verificationtls.h).
  void *bibliotheque = ::dlopen(chemin, RTLD_LAZY | RTLD_GLOBAL);
  if (!bibliotheque) {
    ::fprintf(stderr, "tamsrow : %s\n", ::dlerror());
    return 127;
  }
  using Programme = int (*)(int, char **);
  auto programme = reinterpret_cast<Programme>(::dlsym(bibliotheque, "tamsrow_programme"));
  if (!programme) {
    ::fprintf(stderr, "tamsrow : %s\n", ::dlerror());
    return 127;
  }
  return programme(argc, argv);
}
