#!/usr/bin/python3
"""FTP server for the tests. Accounts are files comptes/<user> holding the password;
each user sees only its home folder racines/<user>, with every right.

Its port accepts AUTH TLS (explicit TLS, optional) with a certificate for 127.0.0.1 made at
start (tls/certificat.pem, which clients trust as their only authority); a second listener
on the same accounts knows no TLS at all (its port in port_sans_tls)."""

import logging
import os

from OpenSSL import SSL
from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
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


class DonneesTls(TLS_DTPHandler):
    """Clients such as curl open the data channel's TLS as soon as it connects, before the
    transfer command: pyftpdlib's data channel would close itself as idle in the middle of
    that handshake."""

    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


def main():
    args = commun.arguments(__doc__)
    commun.arret_propre()
    logging.basicConfig(level=logging.INFO, format="%(asctime)s %(message)s")
    for sous in ("comptes", "racines"):
        os.makedirs(os.path.join(args.dossier, sous), exist_ok=True)
    certificat, cle = commun.certificat_tls(args.dossier)
    comptes = Comptes(args.dossier)

    def gestionnaire(base, **attributs):
        handler = type("Gestionnaire", (base,), attributs)
        handler.authorizer = comptes
        handler.banner = "Tamsrow test FTP"
        # Tests try wrong passwords on purpose: answer at once.
        handler.auth_failed_timeout = 0
        return handler

    # Clients resume the control channel's TLS session on each data channel: OpenSSL
    # refuses that without a session id context, which pyftpdlib's own context lacks.
    contexte = SSL.Context(SSL.TLS_SERVER_METHOD)
    contexte.use_certificate_chain_file(certificat)
    contexte.use_privatekey_file(cle)
    contexte.set_session_id(b"tamsrow-ftp")
    tls = gestionnaire(TLS_FTPHandler, ssl_context=contexte, dtp_handler=DonneesTls,
                       tls_control_required=False, tls_data_required=False)
    serveur = FTPServer((args.hote, 0), tls)
    # Both listeners run on the one event loop that serve_forever turns.
    sans_tls = FTPServer((args.hote, 0), gestionnaire(FTPHandler))
    commun.annoncer_port(args.dossier, sans_tls.socket.getsockname()[1], "port_sans_tls")
    commun.annoncer_port(args.dossier, serveur.socket.getsockname()[1])
    serveur.serve_forever()


if __name__ == "__main__":
    main()
