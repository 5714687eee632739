#!/usr/bin/python3
"""FTP server for the tests. Accounts are files comptes/<user> holding the password;
each user sees only its home folder racines/<user>, with every right."""

import logging
import os

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

import commun


class Comptes(DummyAuthorizer):
    """Reads the account files at each login, so tests can add users while it runs."""

    def __init__(self, dossier):
        super().__init__()
        self.comptes = os.path.join(dossier, "comptes")
        self.racines = os.path.join(dossier, "racines")

    def validate_authentication(self, username, password, handler):
        attendu = commun.mot_de_passe(self.comptes, username)
        if attendu is None or password.encode("utf-8", "replace") != attendu:
            raise AuthenticationFailed("Authentication failed.")
        # A name with an account file is safe as a folder name.
        racine = os.path.join(self.racines, username)
        os.makedirs(racine, exist_ok=True)
        if self.has_user(username):
            self.remove_user(username)
        self.add_user(username, "", racine, perm="elradfmwMT")


def main():
    args = commun.arguments(__doc__)
    commun.arret_propre()
    logging.basicConfig(level=logging.INFO, format="%(asctime)s %(message)s")
    for sous in ("comptes", "racines"):
        os.makedirs(os.path.join(args.dossier, sous), exist_ok=True)
    handler = type("Gestionnaire", (FTPHandler,), {})
    handler.authorizer = Comptes(args.dossier)
    handler.banner = "Tamsrow test FTP"
    # Tests try wrong passwords on purpose: answer at once.
    handler.auth_failed_timeout = 0
    serveur = FTPServer((args.hote, 0), handler)
    commun.annoncer_port(args.dossier, serveur.socket.getsockname()[1])
    serveur.serve_forever()


if __name__ == "__main__":
    main()
