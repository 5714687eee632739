/*
 * Defines the Operation objects through which the processes call services they do not implement,
 * each constructed with its own qualified name. Each object is defined once here, so code that
 * includes the header shares the same one.
 */
#include "processes/servicesprocessus.h"

Operation<QString(const QString &, qint32, qint32, qint32)> ModProcessus::FusionnerModele(
    "ModProcessus::FusionnerModele");
Operation<ModProcessus::MailFusionne(const QString &, const QString &, qint32, qint32)>
    ModProcessus::FusionnerMail("ModProcessus::FusionnerMail");
Operation<ModProcessus::EnvoiMailTache(const ModProcessus::MailTache &)>
    ModProcessus::EnvoyerMailTache("ModProcessus::EnvoyerMailTache");
Operation<void(const QString &)> ModProcessus::EcrireLogUtilisateurs(
    "ModProcessus::EcrireLogUtilisateurs");
Operation<void(qint64, const QString &)> ModProcessus::AfficherCategorieFiche(
    "ModProcessus::AfficherCategorieFiche");
Operation<void()> ModProcessus::ActualiserListeCategories(
    "ModProcessus::ActualiserListeCategories");
