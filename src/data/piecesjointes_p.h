#pragma once
// What the attachment stores share with the double-byte repair and the documents page.
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

#include "common/journal.h"
#include "data/base.h"

namespace ModFicODBC::Interne {

using Connexion = std::unique_ptr<Fonctionnel::ConnexionSeparee>;
// A fresh connection of its own, open; nullptr when none can be had (logged).
Connexion ouvrirConnexion();
// The error of a failed query as the error log takes it.
QList<Systeme::ErreurBase> erreursDe(const QSqlQuery &q);
// Makes sure the boundary row of the double-byte repair exists before a document is written,
// so that no row of the current scheme ever lies on its old side.
bool assurerMarqueur(QSqlDatabase db);
// The key the base gave an inserted row, 0 when it gave none.
qint64 cleInseree(const QSqlQuery &q);

}  // namespace ModFicODBC::Interne
