/*
 * Sets up the messaging form and its folder choice: a folder click shows the list through
 * ChargerListe and then becomes the current folder, which InitListe loads again, while AfficherVue
 * shows a folder without changing the current one.
 */
#include "messagerie/formmessagerie.h"

#include "messaging/relevemail.h"

FormMessagerie::FormMessagerie(QWidget *parent) : QWidget(parent) {
  setObjectName(Nom());
  setWindowTitle(QStringLiteral("Messagerie / Echanges téléphoniques"));
}

FormMessagerie::~FormMessagerie() = default;

QString FormMessagerie::Nom() { return QStringLiteral("FormMessagerie"); }

void FormMessagerie::InitListe() { ChargerListe(m_etat.DossierCourant); }

void FormMessagerie::AfficherVue(int dossier) { ChargerListe(dossier); }

void FormMessagerie::LibDossiers_Click(int index) {
  if (index >= 1 && index < m_libDossiers.size()) ChargerListe(index);
  m_etat.DossierCourant = index;
}

void FormMessagerie::Form_Load() {}

void FormMessagerie::Form_Resize() {}

void FormMessagerie::MenuM_Click(int) {}
