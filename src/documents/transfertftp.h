#pragma once
// The security of the program's FTP uploads (the job-offer page, the templates' pictures):
// the account's password goes over TLS or not at all. Clear FTP is allowed only when the
// installation says so for a server of its own network (shared setting "FtpEnClair", off by
// default; the settings warn that the password then travels in clear).
#include <QString>

typedef void CURL;

namespace TransfertFtp {

extern const QString kCleEnClair;  // "FtpEnClair": "1" allows clear FTP

// The saved setting.
bool EnClairPermis();

// Sets the TLS options of an FTP transfer on `curl`: TLS required (AUTH TLS, or ftps://),
// or tried first when `enClairPermis`; the server's certificate and name checked, with the
// authorities of TAMSROW_CA_BUNDLE when it is set (a private server's own certificate).
void ReglerSecurite(CURL *curl, bool enClairPermis);

// The French message of a server that refused TLS while clear FTP is not allowed.
QString MessageTlsRefuse();

// The warning shown beside the setting and in the transfer's report when clear FTP is used.
QString AvertissementEnClair();

}  // namespace TransfertFtp
