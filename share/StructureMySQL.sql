-- Tamsrow: structure of a MariaDB / MySQL base.
-- Load it into a new, empty database (mariadb NAME < StructureMySQL.sql, or the import
-- of any administration tool), then connect Tamsrow to it from the settings. Every
-- statement ends with ";" and holds none inside: no DELIMITER is needed.
-- Generated from the program's schema.
SET NAMES utf8mb4;

CREATE TABLE `Societes` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `RaisonSociale` VARCHAR(50),
  `StatutJuridique` VARCHAR(5),
  `Adresse1` VARCHAR(60),
  `Adresse2` VARCHAR(50),
  `CP` VARCHAR(11),
  `Ville` VARCHAR(40),
  `Pays` VARCHAR(25),
  `APE` VARCHAR(10),
  `Siret` VARCHAR(20),
  `MaisonMere` VARCHAR(30),
  `Email` VARCHAR(50),
  `Telephone` VARCHAR(20),
  `Fax` VARCHAR(20),
  `SiteWeb` VARCHAR(80),
  `Effectif` DOUBLE,
  `CA` DOUBLE,
  `Categorie` VARCHAR(50),
  `DateCreation` DATETIME,
  `NomContact` VARCHAR(50),
  `Free1` VARCHAR(50),
  `Free2` VARCHAR(50),
  `Free3` VARCHAR(50),
  `Free4` VARCHAR(250),
  `Free5` DOUBLE,
  `Free6` DOUBLE,
  `IP` VARCHAR(20),
  `Proprietaire` VARCHAR(255),
  `DateClient` DATETIME,
  `Remarques` LONGTEXT,
  `Alerte` VARCHAR(255),
  `dtmaj` DATETIME,
  `ArbreSocietes` TINYINT AS (`Categorie` IS NULL OR `Categorie` <> 'CANDIDATS') VIRTUAL INVISIBLE,
  PRIMARY KEY (`Num`),
  KEY `IX_Societes_RaisonSociale` (`RaisonSociale`),
  KEY `IX_Societes_Categorie_Arbre` (`Categorie`, `RaisonSociale`, `NomContact`, `Proprietaire`),
  KEY `IX_Societes_CP` (`CP`),
  KEY `IX_Societes_Email` (`Email`),
  KEY `IX_Societes_Telephone` (`Telephone`),
  KEY `IX_Societes_Proprietaire` (`Proprietaire`),
  KEY `IX_Societes_Regions_Societes` (`ArbreSocietes`, `Pays`, `CP`, `RaisonSociale`, `Categorie`, `NomContact`, `Proprietaire`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Contacts` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `NumSoc` INT,
  `Nom` VARCHAR(30),
  `Prenom` VARCHAR(30),
  `Titre` VARCHAR(5),
  `Fonction` VARCHAR(50),
  `Service` VARCHAR(50),
  `Telephone` VARCHAR(50),
  `Mobile` VARCHAR(50),
  `Email` VARCHAR(50),
  `Remarques` VARCHAR(50),
  `dtmaj` DATETIME,
  PRIMARY KEY (`Num`),
  KEY `IX_Contacts_NumSoc` (`NumSoc`),
  KEY `IX_Contacts_Email` (`Email`),
  KEY `IX_Contacts_Nom_Prenom` (`Nom`, `Prenom`),
  KEY `IX_Contacts_Telephone` (`Telephone`),
  KEY `IX_Contacts_Mobile` (`Mobile`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Evenements` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `NumSoc` INT,
  `DateEvenement` DATETIME,
  `DateCreationEvt` DATETIME,
  `Detail` LONGTEXT,
  `Utilisateur` VARCHAR(255),
  `dtmaj` DATETIME,
  PRIMARY KEY (`Num`),
  KEY `IX_Evenements_NumSoc_DateEvenement` (`NumSoc`, `DateEvenement`),
  KEY `IX_Evenements_Utilisateur_DateEvenement` (`Utilisateur`, `DateEvenement`),
  KEY `IX_Evenements_DateEvenement` (`DateEvenement`),
  KEY `IX_Evenements_DateCreationEvt` (`DateCreationEvt`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `CV` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `NumSoc` INT,
  `NumContact` INT,
  `Nom` VARCHAR(30),
  `Prenom` VARCHAR(30),
  `Sexe` VARCHAR(1),
  `DateNaissance` DATETIME,
  `LieuNaissance` VARCHAR(30),
  `CP` VARCHAR(11),
  `CPays` VARCHAR(2),
  `Nationalite` VARCHAR(20),
  `Situation` VARCHAR(1),
  `NbEnfants` DOUBLE,
  `Fonction` VARCHAR(50),
  `NbExp` DOUBLE,
  `NiveauBac` DOUBLE,
  `Secteur1` VARCHAR(40),
  `Secteur2` VARCHAR(40),
  `Pourcent1` DOUBLE,
  `Pourcent2` DOUBLE,
  `Mobilite` VARCHAR(20),
  `Disponibilite` VARCHAR(20),
  `Pretentions` DOUBLE,
  `SocieteActuelle` VARCHAR(255),
  `StatutJuridique` VARCHAR(25),
  `StatutCV` VARCHAR(255),
  `OrigineCV` VARCHAR(20),
  `DateIntegration` DATETIME,
  `DateModification` DATETIME,
  `Utilisateur` VARCHAR(255),
  `Free1` VARCHAR(255),
  `Free2` VARCHAR(255),
  `Free3` VARCHAR(255),
  `Free4` VARCHAR(250),
  `NomFichier` VARCHAR(255),
  `ContenuCV` LONGTEXT,
  PRIMARY KEY (`Num`),
  KEY `IX_CV_Nom_Prenom_CP` (`Nom`, `Prenom`, `CP`),
  KEY `IX_CV_NumSoc` (`NumSoc`),
  KEY `IX_CV_NumContact` (`NumContact`),
  KEY `IX_CV_StatutCV_Nom_Prenom_CP` (`StatutCV`, `Nom`, `Prenom`, `CP`),
  KEY `IX_CV_DateIntegration` (`DateIntegration`),
  KEY `IX_CV_Utilisateur` (`Utilisateur`),
  KEY `IX_CV_Secteur1_Nom` (`Secteur1`, `Nom`),
  KEY `IX_CV_CP_Nom` (`CP`, `Nom`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `CVAO` (
  `NumCV` INT,
  `NumAO` INT,
  `Categorie` VARCHAR(255),
  `DateLien` DATETIME,
  `Utilisateur` VARCHAR(255),
  KEY `IX_CVAO_NumCV_NumAO` (`NumCV`, `NumAO`),
  KEY `IX_CVAO_NumAO_Categorie` (`NumAO`, `Categorie`),
  KEY `IX_CVAO_DateLien` (`DateLien`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `AO` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `NumSoc` INT,
  `NumContact` INT,
  `ReferenceAO` VARCHAR(255),
  `Fonction` VARCHAR(50),
  `TypeAO` VARCHAR(20),
  `EtatAO` VARCHAR(20),
  `TypeContrat` VARCHAR(30),
  `Utilisateur` VARCHAR(30),
  `Horaires` VARCHAR(20),
  `NiveauEtude` DOUBLE,
  `Diplome` VARCHAR(50),
  `DomaineAO` VARCHAR(30),
  `DateCreation` DATETIME,
  `DateLimite` DATETIME,
  `DateDebut` DATETIME,
  `Duree` DOUBLE,
  `Tarif` DOUBLE,
  `Lieu` VARCHAR(30),
  `Langues` VARCHAR(50),
  `Competences` VARCHAR(100),
  `Remarques` LONGTEXT,
  `TexteOriginal` LONGTEXT,
  PRIMARY KEY (`Num`),
  KEY `IX_AO_NumSoc` (`NumSoc`),
  KEY `IX_AO_ReferenceAO` (`ReferenceAO`),
  KEY `IX_AO_EtatAO` (`EtatAO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Modeles` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `NomModele` VARCHAR(50),
  `TypeModele` VARCHAR(255),
  `Sujet` VARCHAR(250),
  `Contenu` LONGTEXT,
  `Utilisateur` VARCHAR(255),
  PRIMARY KEY (`Num`),
  KEY `IX_Modeles_NomModele` (`NomModele`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Messages` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `DateHeure` DATETIME,
  `nomExpediteur` VARCHAR(255),
  `EmailExpediteur` VARCHAR(50),
  `NomDestinataire` VARCHAR(255),
  `emaildestinataire` VARCHAR(255),
  `Source` VARCHAR(255),
  `Sujet` VARCHAR(255),
  `Longueur` INT,
  `Utilisateur` VARCHAR(255),
  `Origine` VARCHAR(255),
  `Type` VARCHAR(255),
  `Contenu` LONGTEXT,
  `IP` VARCHAR(50),
  `vu` VARCHAR(255),
  `MAJBase` TINYINT(1) NOT NULL DEFAULT 0,
  `NumSoc` INT,
  `ResultatMAJ` VARCHAR(255),
  PRIMARY KEY (`Num`),
  KEY `IX_Messages_IP` (`IP`),
  KEY `IX_Messages_Source` (`Source`),
  KEY `IX_Messages_DateHeure` (`DateHeure`),
  KEY `IX_Messages_EmailExpediteur` (`EmailExpediteur`),
  KEY `IX_Messages_NumSoc` (`NumSoc`),
  KEY `IX_Messages_Type` (`Type`),
  KEY `IX_Messages_MAJBase` (`MAJBase`),
  KEY `IX_Messages_emaildestinataire_DateHeure_Type` (`emaildestinataire`, `DateHeure`, `Type`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Utilisateurs` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `Utilisateur` VARCHAR(255),
  `UserName` VARCHAR(255),
  `ComputerName` VARCHAR(255),
  `DateConnexion` DATETIME,
  `Droits` VARCHAR(255),
  `Parametres` LONGTEXT,
  PRIMARY KEY (`Num`),
  KEY `IX_Utilisateurs_UserName_ComputerName` (`UserName`, `ComputerName`),
  KEY `IX_Utilisateurs_Utilisateur` (`Utilisateur`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Processus` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `Description` VARCHAR(255),
  `Actif` TINYINT(1) NOT NULL DEFAULT 0,
  `Confirmation` TINYINT(1) NOT NULL DEFAULT 0,
  `Declencheur` SMALLINT,
  `Param` VARCHAR(255),
  `Subordonne` LONGTEXT,
  `Utilisateur` VARCHAR(255),
  PRIMARY KEY (`Num`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Finance` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `NumSoc` INT,
  `TypeDocument` VARCHAR(255),
  `DateCreation` DATETIME,
  `Utilisateur` VARCHAR(255),
  `Article1` VARCHAR(250),
  `Article2` VARCHAR(250),
  `Article3` VARCHAR(250),
  `Article4` VARCHAR(250),
  `Article5` VARCHAR(250),
  `Article6` VARCHAR(250),
  `Article7` VARCHAR(250),
  `Quantite1` DOUBLE,
  `Quantite2` DOUBLE,
  `Quantite3` DOUBLE,
  `Quantite4` DOUBLE,
  `Quantite5` DOUBLE,
  `Quantite6` DOUBLE,
  `Quantite7` DOUBLE,
  `Montant1` DECIMAL(15,2),
  `Montant2` DECIMAL(15,2),
  `Montant3` DECIMAL(15,2),
  `Montant4` DECIMAL(15,2),
  `Montant5` DECIMAL(15,2),
  `Montant6` DECIMAL(15,2),
  `Montant7` DECIMAL(15,2),
  `TVA1` DOUBLE,
  `TVA2` DOUBLE,
  `TVA3` DOUBLE,
  `TVA4` DOUBLE,
  `TVA5` DOUBLE,
  `TVA6` DOUBLE,
  `TVA7` DOUBLE,
  `TotalHT` DECIMAL(15,2),
  `TotalTTC` DECIMAL(15,2),
  `Remise` DECIMAL(15,2),
  `Reference` VARCHAR(255),
  `Etat` VARCHAR(255),
  `MontantRegle` DECIMAL(15,2),
  `DateReglement` DATETIME,
  `Conditions` VARCHAR(255),
  `Devise` VARCHAR(255),
  `Objet` VARCHAR(250),
  `Numero` INT,
  PRIMARY KEY (`Num`),
  KEY `IX_Finance_NumSoc` (`NumSoc`),
  KEY `IX_Finance_TypeDocument_DateCreation` (`TypeDocument`, `DateCreation`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Referentiel` (
  `Famille` VARCHAR(255),
  `Terme` VARCHAR(255),
  `Activite` VARCHAR(255),
  `Actif` TINYINT(1) NOT NULL DEFAULT 0,
  `synonymes` VARCHAR(255),
  `Champ` VARCHAR(255),
  KEY `IX_Referentiel_Famille_Terme` (`Famille`, `Terme`),
  KEY `IX_Referentiel_Activite` (`Activite`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Visuel` (
  `FamilleDonnées` VARCHAR(255),
  `Données` VARCHAR(255),
  `Zone` VARCHAR(255),
  `Métier` VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Lexique` (
  `Mot` VARCHAR(20),
  `NumCV` VARCHAR(300),
  `AvecPlace` TINYINT AS (CHAR_LENGTH(`NumCV`) < 250) VIRTUAL INVISIBLE,
  KEY `IX_Lexique_Mot_NumCV` (`Mot`, `NumCV`),
  KEY `IX_Lexique_Mot_Place` (`Mot`, `AvecPlace`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Liens` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `TitreLien` VARCHAR(255),
  `Lien` VARCHAR(250),
  PRIMARY KEY (`Num`),
  KEY `IX_Liens_TitreLien` (`TitreLien`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Campagnes` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `DateCampagne` DATETIME,
  `Utilisateur` VARCHAR(255),
  `NbDestinataires` DOUBLE,
  `NbRealise` DOUBLE,
  `TypeModele` VARCHAR(255),
  `Modele` VARCHAR(255),
  `Stats` VARCHAR(255),
  PRIMARY KEY (`Num`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Changements` (
  `Num` INT NOT NULL AUTO_INCREMENT,
  `NomTable` VARCHAR(20),
  `NumFiche` INT,
  `Nature` VARCHAR(1),
  `Avant` LONGTEXT,
  PRIMARY KEY (`Num`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `Documents` (
  `Num` INT(11) NOT NULL AUTO_INCREMENT,
  `NumSoc` INT(11) NOT NULL DEFAULT '-1',
  `DateCreation` DATETIME NOT NULL,
  `NomDocument` VARCHAR(250) NOT NULL,
  `Contenu` LONGBLOB NOT NULL,
  `Utilisateur` VARCHAR(25) NOT NULL,
  PRIMARY KEY (`Num`),
  KEY `IX_Documents_NumSoc` (`NumSoc`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `DocumentsAo` (
  `Num` INT(11) NOT NULL AUTO_INCREMENT,
  `NumAo` INT(11) NOT NULL DEFAULT '-1',
  `DateCreation` DATETIME NOT NULL,
  `NomDocument` VARCHAR(250) NOT NULL,
  `Contenu` LONGBLOB NOT NULL,
  `Utilisateur` VARCHAR(25) NOT NULL,
  PRIMARY KEY (`Num`),
  KEY `NumAo` (`NumAo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `PjMails` (
  `Num` INT(11) NOT NULL AUTO_INCREMENT,
  `NumMsg` INT(11) NOT NULL DEFAULT '-1',
  `DateCreation` DATETIME NOT NULL,
  `NomDocument` VARCHAR(250) NOT NULL,
  `Contenu` LONGBLOB NOT NULL,
  `Utilisateur` VARCHAR(25) NOT NULL,
  PRIMARY KEY (`Num`),
  KEY `NumMsg` (`NumMsg`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TRIGGER `TR_Societes_Ajout` AFTER INSERT ON `Societes` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) SELECT 'Societes', NEW.`Num`, 'A', NULL FROM DUAL WHERE @tamsrow_journal_groupe IS NULL;

CREATE TRIGGER `TR_Societes_Modification` AFTER UPDATE ON `Societes` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) VALUES ('Societes', NEW.`Num`, 'M', JSON_OBJECT('RaisonSociale', OLD.`RaisonSociale`, 'Categorie', OLD.`Categorie`, 'CP', OLD.`CP`, 'Pays', OLD.`Pays`, 'Proprietaire', OLD.`Proprietaire`));

CREATE TRIGGER `TR_Societes_Suppression` AFTER DELETE ON `Societes` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) VALUES ('Societes', OLD.`Num`, 'S', JSON_OBJECT('RaisonSociale', OLD.`RaisonSociale`, 'Categorie', OLD.`Categorie`, 'CP', OLD.`CP`, 'Pays', OLD.`Pays`, 'Proprietaire', OLD.`Proprietaire`));

CREATE TRIGGER `TR_Contacts_Ajout` AFTER INSERT ON `Contacts` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) SELECT 'Contacts', NEW.`Num`, 'A', NULL FROM DUAL WHERE @tamsrow_journal_groupe IS NULL;

CREATE TRIGGER `TR_Contacts_Modification` AFTER UPDATE ON `Contacts` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) VALUES ('Contacts', NEW.`Num`, 'M', JSON_OBJECT('NumSoc', OLD.`NumSoc`, 'Nom', OLD.`Nom`));

CREATE TRIGGER `TR_Contacts_Suppression` AFTER DELETE ON `Contacts` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) VALUES ('Contacts', OLD.`Num`, 'S', JSON_OBJECT('NumSoc', OLD.`NumSoc`, 'Nom', OLD.`Nom`));

CREATE TRIGGER `TR_Evenements_Ajout` AFTER INSERT ON `Evenements` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) SELECT 'Evenements', NEW.`Num`, 'A', NULL FROM DUAL WHERE @tamsrow_journal_groupe IS NULL;

CREATE TRIGGER `TR_Evenements_Modification` AFTER UPDATE ON `Evenements` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) VALUES ('Evenements', NEW.`Num`, 'M', JSON_OBJECT('NumSoc', OLD.`NumSoc`, 'DateEvenement', OLD.`DateEvenement`, 'Utilisateur', OLD.`Utilisateur`));

CREATE TRIGGER `TR_Evenements_Suppression` AFTER DELETE ON `Evenements` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) VALUES ('Evenements', OLD.`Num`, 'S', JSON_OBJECT('NumSoc', OLD.`NumSoc`, 'DateEvenement', OLD.`DateEvenement`, 'Utilisateur', OLD.`Utilisateur`));

CREATE TRIGGER `TR_CV_Ajout` AFTER INSERT ON `CV` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) SELECT 'CV', NEW.`Num`, 'A', NULL FROM DUAL WHERE @tamsrow_journal_groupe IS NULL;

CREATE TRIGGER `TR_CV_Modification` AFTER UPDATE ON `CV` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) VALUES ('CV', NEW.`Num`, 'M', JSON_OBJECT('Nom', OLD.`Nom`, 'Prenom', OLD.`Prenom`, 'StatutCV', OLD.`StatutCV`, 'Secteur1', OLD.`Secteur1`, 'CP', OLD.`CP`, 'Fonction', OLD.`Fonction`));

CREATE TRIGGER `TR_CV_Suppression` AFTER DELETE ON `CV` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) VALUES ('CV', OLD.`Num`, 'S', JSON_OBJECT('Nom', OLD.`Nom`, 'Prenom', OLD.`Prenom`, 'StatutCV', OLD.`StatutCV`, 'Secteur1', OLD.`Secteur1`, 'CP', OLD.`CP`, 'Fonction', OLD.`Fonction`));

CREATE TRIGGER `TR_AO_Ajout` AFTER INSERT ON `AO` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) SELECT 'AO', NEW.`Num`, 'A', NULL FROM DUAL WHERE @tamsrow_journal_groupe IS NULL;

CREATE TRIGGER `TR_AO_Modification` AFTER UPDATE ON `AO` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) VALUES ('AO', NEW.`Num`, 'M', JSON_OBJECT('NumSoc', OLD.`NumSoc`, 'EtatAO', OLD.`EtatAO`));

CREATE TRIGGER `TR_AO_Suppression` AFTER DELETE ON `AO` FOR EACH ROW INSERT INTO `Changements` (`NomTable`, `NumFiche`, `Nature`, `Avant`) VALUES ('AO', OLD.`Num`, 'S', JSON_OBJECT('NumSoc', OLD.`NumSoc`, 'EtatAO', OLD.`EtatAO`));

