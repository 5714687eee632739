/*
 * Defines the operations through which the candidate screen reaches the offer pane, the card and
 * the web search without depending on their code. Each object is shared by the whole program: a
 * provider binds it, and callers then go through the same object.
 */
#include "candidates/voletscv.h"

namespace VoletsCV {

// Each function type must match its extern declaration in the header, or the build fails. The text
// repeats the qualified name and no compiler check ties the two, so rename both together.
Operation<QWidget *(QWidget *)> CreerVoletAO("VoletsCV::CreerVoletAO");
Operation<void()> InitListeAO("VoletsCV::InitListeAO");
Operation<void()> ToutAfficherAO("VoletsCV::ToutAfficherAO");
Operation<void()> ChargerUtilisateursAO("VoletsCV::ChargerUtilisateursAO");
Operation<void()> InitGroupesAffectation("VoletsCV::InitGroupesAffectation");
Operation<Affectations()> ChargerAffectations("VoletsCV::ChargerAffectations");
Operation<bool()> ExisteNoeudAO("VoletsCV::ExisteNoeudAO");
Operation<void()> FermerVoletAO("VoletsCV::FermerVoletAO");
Operation<bool()> RestaurerVoletAO("VoletsCV::RestaurerVoletAO");
Operation<void(qint64)> MarquerOffresCV("VoletsCV::MarquerOffresCV");
Operation<QWidget *(QWidget *)> CreerCarte("VoletsCV::CreerCarte");
Operation<bool(qint64)> AfficherCarte("VoletsCV::AfficherCarte");
Operation<void()> EnregistrerCarteSiModifiee("VoletsCV::EnregistrerCarteSiModifiee");
Operation<void()> EffacerCarte("VoletsCV::EffacerCarte");
Operation<void(const QString &)> AfficherFichierCarte("VoletsCV::AfficherFichierCarte");
Operation<void(const QString &, const QString &, const QString &)> RechercherCVWeb(
    "VoletsCV::RechercherCVWeb");
Operation<void(const QString &)> AfficherCVWeb("VoletsCV::AfficherCVWeb");

}  // namespace VoletsCV
