#pragma once
// The job-offer page: the offers chosen in the publication window written as an
// HTML page ("NOS POSTES A POURVOIR") or a CSV file, into the temporary file that the
// window shows and uploads. No widget here.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace Publication {

// One entry of the offer list: "date fonction (responsable)", the offer's number, ticked
// when the number is in the selection.
struct EntreeOffre {
  qint64 num = 0;
  QString texte;
  bool coche = false;
};

// The offers created in the last 360 days (the last 90 with `troisMois`) that the user may see
// (Visibilite), newest first.
QList<EntreeOffre> ListeOffres(bool troisMois, const QString &aoPublic);

// The offers the page publishes, in the list's order. The page is the firm's, whoever builds
// it: of the offers of the period, those the user may see follow his ticks (`cochees`), the
// others (hidden from him by his restriction) keep their place in the stored selection
// `aoPublic`. Offers out of the period, or no more, leave it, for every user alike. Every
// generation of the page (the window's load, its options and ticks, "Enregistrer") takes it.
QList<qint64> OffresPubliees(bool troisMois, const QString &aoPublic, const QList<qint64> &cochees);

// The selection text ("12 15 18") read into numbers; anything else than numbers is dropped.
QList<qint64> LireSelection(const QString &aoPublic);
QString EcrireSelection(const QList<qint64> &nums);

// A user who may answer for an offer: his name and e-mail from his settings text.
struct Responsable {
  QString nom, email;
};
// At most 51, in the order of the base.
QList<Responsable> ChargerResponsables();

enum class Niveau { Detaillees = 0, ResumeAuto = 1, SansResume = 2 };
enum class Format { Html = 0, Csv = 1 };

struct Options {
  bool sommaire = true;
  Niveau niveau = Niveau::ResumeAuto;
  Format format = Format::Html;
  QString nomContact, emailReponse;  // typed in the window, never saved
  QString raisonSociale;             // the firm's own name (shared setting)
};

// The file of the chosen offers as it is written: the HTML page in Windows-1252 with its
// accents as entities, or the CSV text.
// `pageEntiere`: the firm's page, every offer chosen whoever builds it (those his restriction
// hides from the user included); else only the offers the user may see, as he is shown them.
QByteArray GenererContenu(const QList<qint64> &offres, const Options &o,
                          const QList<Responsable> &responsables, bool *ok = nullptr,
                          bool pageEntiere = false);

// The temporary file (TempOrvelle.html in the temporary folder).
QString FichierTemporaire();
// Writes the file (replacing the old one); false when it cannot be written.
bool EcrireFichier(const QByteArray &contenu);
// The page as the user is shown it when his restriction hides some of its offers
// (TempOrvelleApercu.html in the temporary folder), and its writing.
QString FichierApercu();
bool EcrireApercu(const QByteArray &contenu);

}  // namespace Publication
