"""What the private test servers share: their command line, the file that tells the
test script on which port a server listens, and names safe to use as file names."""

import argparse
import os
import re
import signal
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


def ecrire_atomique(chemin, donnees):
    """Readers list finished files only: write beside, then rename."""
    provisoire = chemin + ".tmp"
    with open(provisoire, "wb") as f:
        f.write(donnees)
    os.replace(provisoire, chemin)


def annoncer_port(dossier, port):
    """The test script waits for this file: the server accepts connections once it exists."""
    ecrire_atomique(os.path.join(dossier, "port"), str(port).encode())


def arret_propre():
    """SIGTERM ends the server at once, as a normal exit."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
