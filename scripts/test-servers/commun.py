"""What the private test servers share: their command line, the file that tells the
test script on which port a server listens, names safe to use as file names, and the
account files."""

import argparse
import os
import re
import signal
import subprocess
import sys

NOM_SUR = re.compile(r"^[A-Za-z0-9][A-Za-z0-9._@+-]{0,127}$")


def arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--dossier", required=True, help="control folder of this server")
    parser.add_argument("--hote", default="127.0.0.1")
    return parser.parse_args()


def nom_sur(nom):
    """nom when it can name a file inside a control folder, else None."""
    if nom and NOM_SUR.match(nom) and ".." not in nom:
        return nom
    return None


def mot_de_passe(comptes, nom):
    """The password (bytes) of account nom, kept in the file comptes/<nom>; None when nom
    names no account."""
    nom = nom_sur(nom)
    if nom is None:
        return None
    try:
        with open(os.path.join(comptes, nom), "rb") as f:
            return f.read().strip()
    except OSError:
        return None


def ecrire_atomique(chemin, donnees):
    """Readers list finished files only: write beside, then rename."""
    provisoire = chemin + ".tmp"
    with open(provisoire, "wb") as f:
        f.write(donnees)
    os.replace(provisoire, chemin)


def annoncer_port(dossier, port, nom="port"):
    """Writes the port in dossier/<nom>. The test script waits for the file "port": the
    server accepts connections once it exists."""
    ecrire_atomique(os.path.join(dossier, nom), str(port).encode())


def arret_propre():
    """SIGTERM ends the server at once, as a normal exit."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))


def certificat_tls(dossier):
    """A fresh self-signed certificate for 127.0.0.1 in dossier/tls: the paths of the
    certificate (which clients trust as their only authority) and of its key."""
    tls = os.path.join(dossier, "tls")
    os.makedirs(tls, exist_ok=True)
    certificat = os.path.join(tls, "certificat.pem")
    cle = os.path.join(tls, "cle.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "7",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-addext", "basicConstraints=critical,CA:TRUE",
                    "-keyout", cle, "-out", certificat],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return certificat, cle
