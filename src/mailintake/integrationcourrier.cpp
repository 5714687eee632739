// The integration run: the rows to integrate, each claimed, passed through the stages and
// written back; then the CV integration and the processes of received mail.
#include "mailintake/integrationcourrier.h"

#include "common/avis.h"
#include "common/compterendu.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/piecesjointes.h"
#include "data/processus.h"
#include "data/sql.h"
#include "imports/candidaturesemail.h"
#include "mailintake/liensintegration.h"

namespace CourrierRecu {

namespace {

bool integration_enCours = false;

// A line of the "Auto" copy's progress file, dated as its other lines are.
void integration_suivi(const QString &etape) {
  if (principale().Argument != QLatin1String("Auto")) return;
  Systeme::EcrireFichier(
      Plateforme::DossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"),
      Horloge::maintenant().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + etape, 1);
}

// The subject a process compares with its parameter: up to its first ";" or "|".
QString integration_sujetProcessus(const QString &sujet) {
  qsizetype fin = sujet.size();
  for (const QChar c : {QLatin1Char(';'), QLatin1Char('|')}) {
    const qsizetype i = sujet.indexOf(c);
    if (i >= 0 && i < fin) fin = i;
  }
  return sujet.left(fin);
}

}  // namespace

bool Reclamer(qint64 num) {
  return Sql::modifier(QStringLiteral("Messages"), {{QStringLiteral("MAJBase"), true}},
                       Filtre(QStringLiteral("Num = ? AND (MAJBase = ? OR MAJBase IS NULL)"),
                              {num, false})) == 1;
}

MessageRecu LireMessage(qint64 num) {
  return LireMessage(num, Visibilite::Regle::deQuiAgit());
}

MessageRecu LireMessage(qint64 num, const Visibilite::Regle &regle) {
  MessageRecu m;
  // A mail of a company the one who acts may not see is not his to integrate.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num, DateHeure, nomExpediteur, EmailExpediteur, Sujet, Type, "
                     "Contenu, IP, Source FROM Messages"),
      Filtre(QStringLiteral("Num = ?"), {num})
          .et(regle.parSociete(QStringLiteral("Messages.NumSoc"))));
  const QVariantMap l = Sql::ligne(f.sql(), f.valeurs());
  if (l.isEmpty()) return m;
  m.Num = l.value(QStringLiteral("Num")).toLongLong();
  m.DateHeure = Sql::lireDateHeure(l.value(QStringLiteral("DateHeure")));
  m.nomExpediteur = l.value(QStringLiteral("nomExpediteur")).toString();
  m.EmailExpediteur = l.value(QStringLiteral("EmailExpediteur")).toString();
  m.Sujet = l.value(QStringLiteral("Sujet")).toString();
  m.Type = l.value(QStringLiteral("Type")).toString();
  m.Contenu = l.value(QStringLiteral("Contenu")).toString();
  m.IP = l.value(QStringLiteral("IP")).toString();
  m.Source = l.value(QStringLiteral("Source")).toString();
  return m;
}

void TraiterMessage(const MessageRecu &m, EtatIntegration &e) {
  if (m.Type == QLatin1String("A/R")) {
    TraiterAccuseReception(m, e);
  } else {
    AnalyserSourceConnue(m, e);
    if (!e.Regle) {
      RattacherMail(m, e);
      CreerDepuisMail(m, e);
      ClasserPiecesJointes(m, e);
    }
  }
  // Write-back: MAJBase is already true (the claim); the company and the result only when
  // something was found or guessed.
  if (e.ResultatMAJ.isEmpty() && e.SocieteDevinee.isEmpty()) return;
  const int n = Sql::modifier(
      QStringLiteral("Messages"),
      {{QStringLiteral("NumSoc"), e.NumSoc},
       {QStringLiteral("ResultatMAJ"),
        Sql::couper(QStringLiteral("Messages"), QStringLiteral("ResultatMAJ"), e.ResultatMAJ)}},
      Filtre(QStringLiteral("Num = ?"), {m.Num}));
  if (n != 1)
    Systeme::LogError(QStringLiteral("MAJbaseCourrier"), 0,
                      QStringLiteral("Mail %1 : résultat non enregistré").arg(m.Num));
  AjoutAlerte(e.NumSoc);
}

QString TexteBilan(const BilanIntegration &bilan) {
  if (bilan.integres == 0) return QStringLiteral("aucun e-mail à intégrer");
  QString t = QStringLiteral("%1 e-mail(s) intégré(s), dont %2 classé(s) sur une fiche société")
                  .arg(bilan.integres)
                  .arg(bilan.classes);
  if (bilan.creees > 0) t += QStringLiteral(", %1 société(s) créée(s)").arg(bilan.creees);
  return t;
}

BilanIntegration ExecuterIntegration() {
  BilanIntegration bilan;
  integration_suivi(QStringLiteral(" : MAJ LIST"));

  bool ok = false;
  // The mails not integrated yet (filed on no company, or on one the one who acts may see).
  const Visibilite::Regle regle = Visibilite::Regle::deQuiAgit();
  const Filtre selection = Sql::avecCondition(
      QStringLiteral("SELECT Num FROM Messages"),
      Filtre(QStringLiteral("(MAJBase = ? OR MAJBase IS NULL) AND EmailExpediteur <> '' AND "
                            "(Type = '' OR Type IS NULL OR Type = 'A/R' OR Type = 'CAND')"),
             {false})
          .et(regle.parSociete(QStringLiteral("Messages.NumSoc"))),
      QStringLiteral("ORDER BY Num"));
  const QList<QVariantMap> lignes = Sql::lignes(selection.sql(), selection.valeurs(), &ok);
  bilan.selectionnes = int(lignes.size());
  if (lignes.isEmpty()) {
    LiensFenetre::AfficherInfo(QStringLiteral(" - Fin de MAJ Emails (0)"));
  } else {
    const QDate avantHier = Horloge::aujourdhui().addDays(-2);
    for (const QVariantMap &l : lignes) {
      const qint64 num = l.value(QStringLiteral("Num")).toLongLong();
      if (num <= 0 || !Reclamer(num)) continue;  // taken by another run
      const MessageRecu m = LireMessage(num, regle);
      if (m.Num <= 0) continue;
      LiensFenetre::AfficherInfo(QStringLiteral("Maj base courrier (") + m.nomExpediteur +
                                 QLatin1Char(')'));
      integration_suivi(QStringLiteral(" : MAJBD Email ") +
                        m.DateHeure.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                        QLatin1Char(' ') + m.nomExpediteur + QStringLiteral(" : ") + m.Sujet);
      EtatIntegration e = DebuterEtat(m);
      e.Vue = regle;
      TraiterMessage(m, e);
      ++bilan.integres;
      if (e.SocieteCreee)
        ++bilan.creees;
      else if (e.NumSoc > 0)
        ++bilan.classes;
      if (m.DateHeure.date() > avantHier)
        bilan.processus.append({e.NumSoc, e.NumContact, integration_sujetProcessus(m.Sujet)});
    }
    LiensFenetre::AfficherInfo(QStringLiteral(" - Fin de MAJ Emails (n)"));
  }

  CompteRendu::Noter(TexteBilan(bilan));

  // End steps: the candidates' mails, then the processes of received mail.
  LiensFenetre::AfficherInfo(QString());
  if (ModFicODBC::EstModeMySQL())
    AssistImport::IntegrationCVparEmailAdo(Systeme::AnnonceParMessage());
  else
    AssistImport::IntegrationCVparEmail(Systeme::AnnonceParMessage());
  for (const MailProcessus &p : bilan.processus) {
    principale().NumContactProcessus = p.NumContact;
    ModProcessus::LancerProcessus(ModProcessus::ReceptionEmail, p.NumSoc, p.NumContact, p.Sujet);
  }
  return bilan;
}

void MAJbaseCourrier() {
  if (integration_enCours) return;  // a run of this copy is under way
  integration_enCours = true;
  ExecuterIntegration();
  integration_enCours = false;
}

}  // namespace CourrierRecu
