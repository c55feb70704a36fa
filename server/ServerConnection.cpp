/*
 * Holds one libpq connection and runs requests, scripts and copies in both directions over it.
 * Failed calls end in a CServerError that names the server by its shown address; only the rollback
 * stays silent. A copy in runs BeginCopyIn, PutCopyData for the data, then EndCopyIn; a copy out
 * runs BeginCopyOut, then NextCopyData until it returns false. Both ends drain the remaining
 * results, because libpq takes no new command before that.
 */
#include "server/ServerConnection.h"

#include "server/ServerError.h"
#include "server/ServerSql.h"

#include <cstdlib>
#include <vector>

namespace
{
// Kept as text because libpq takes its connection settings as strings.
constexpr char CONNECT_TIMEOUT_SECONDS[] = "10";
constexpr char APPLICATION_NAME[] = "vorlin";

// The client library's message without its line ends and details.
std::string FirstLine(const char* pszMessage)
{
    std::string strLine = pszMessage ? pszMessage : "";
    const std::size_t nEnd = strLine.find('\n');
    if (nEnd != std::string::npos)
        strLine.resize(nEnd);
    // The prefix is eight characters with its two spaces: "ERROR:  no such table" becomes "no such
    // table".
    if (strLine.starts_with("ERROR:  "))
        strLine.erase(0, 8);
    return strLine.empty() ? "no reason given" : strLine;
}

// Reads its answers from the failed connection, so it must run before PQfinish. The password cases
// come first because they can tell the user what to correct.
std::string ConnectFailure(PGconn* pConnection, const std::string& strShown)
{
    const std::string strUser = PQuser(pConnection) ? PQuser(pConnection) : "";
    if (PQconnectionNeedsPassword(pConnection))
        return "the server at " + strShown + " asks for the password of user " + strUser +
               ": give it in PGPASSWORD or the password file (~/.pgpass)";
    if (PQconnectionUsedPassword(pConnection))
        return "the server at " + strShown + " refused the password of user " + strUser + " (" +
               FirstLine(PQerrorMessage(pConnection)) + ")";
    // A reason the server itself gave follows "FATAL:"; anything else means
    // no server answered.
    const std::string strMessage = PQerrorMessage(pConnection);
    // The 8 below skips the marker and its two spaces, so text up to and including "FATAL:  " is
    // dropped and the server's own reason remains.
    const std::size_t nFatal = strMessage.find("FATAL:  ");
    if (nFatal != std::string::npos)
        return "the server at " + strShown + " refused the connection: " +
               FirstLine(strMessage.c_str() + nFatal + 8);
    return "cannot reach the server at " + strShown + ": " + FirstLine(strMessage.c_str());
}
}  // namespace

CServerConnection::CServerConnection(const CServerAddress& address) : m_strShown(address.Describe())
{
    // The address's own settings come after the defaults and win over them.
    const char* keywords[] = {"connect_timeout", "fallback_application_name", address.Keyword(), nullptr};
    const char* values[] = {CONNECT_TIMEOUT_SECONDS, APPLICATION_NAME, address.Value().c_str(), nullptr};
    // The final 1 makes libpq expand a URI passed as dbname into its separate settings; a socket
    // folder goes in as host and needs no expansion.
    m_pConnection = PQconnectdbParams(keywords, values, 1);
    if (m_pConnection == nullptr)
        throw CServerError("cannot reach the server at " + m_strShown + ": out of memory");
    if (PQstatus(m_pConnection) != CONNECTION_OK)
    {
        const std::string strMessage = ConnectFailure(m_pConnection, m_strShown);
        // A constructor that throws gets no destructor call, so the connection is released here,
        // after the message has been taken from it.
        PQfinish(m_pConnection);
        m_pConnection = nullptr;
        throw CServerError(strMessage);
    }
}

CServerConnection::~CServerConnection()
{
    FreeCopyPiece();
    PQfinish(m_pConnection);
}

// Throws on both paths, so callers need no return after it. The connection's state decides whether
// the message speaks of a lost connection or a reported error.
void CServerConnection::Fail(const std::string& strDoing) const
{
    const std::string strReason = FirstLine(PQerrorMessage(m_pConnection));
    if (PQstatus(m_pConnection) != CONNECTION_OK)
        throw CServerError("the connection to the server at " + m_strShown + " was lost " + strDoing + " (" +
                           strReason + ")");
    throw CServerError("the server at " + m_strShown + " reported an error " + strDoing + ": " + strReason);
}

void CServerConnection::ExpectResult(CPgResult& result, ExecStatusType expected,
                                     const std::string& strDoing) const
{
    if (result.Get() == nullptr || result.Status() != expected)
    {
        // While the connection still stands, the error is taken from the result, which also
        // carries the SQLSTATE for the exception. Without a result, or with the connection gone,
        // Fail reads the connection's message instead.
        if (result.Get() != nullptr && PQstatus(m_pConnection) == CONNECTION_OK)
        {
            const char* pszState = PQresultErrorField(result.Get(), PG_DIAG_SQLSTATE);
            throw CServerError("the server at " + m_strShown + " reported an error " + strDoing + ": " +
                                   FirstLine(PQresultErrorMessage(result.Get())),
                               pszState ? pszState : "");
        }
        Fail(strDoing);
    }
}

CPgResult CServerConnection::Exec(const char* pszSql, std::initializer_list<std::string> params)
{
    // These pointers borrow from params, whose strings live until the call is over. The last
    // argument, 0, asks for text results, the form CPgResult reads.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& strParam : params)
        values.push_back(strParam.c_str());
    CPgResult result(PQexecParams(m_pConnection, pszSql, static_cast<int>(values.size()), nullptr,
                                  values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = result.Get() ? result.Status() : PGRES_FATAL_ERROR;
    // Rows and a plain completion both count as success. Any other status cannot match the one
    // expected below, so ExpectResult throws.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        ExpectResult(result, PGRES_COMMAND_OK, "during a request");
    return result;
}

void CServerConnection::ExecScript(const char* pszSql)
{
    // PQexec accepts several statements at once and returns the last result, so a script must end
    // in a statement that returns no rows.
    CPgResult result(PQexec(m_pConnection, pszSql));
    ExpectResult(result, PGRES_COMMAND_OK, "during a request");
}

void CServerConnection::BeginCopyIn(const char* pszSql)
{
    CPgResult result(PQexec(m_pConnection, pszSql));
    ExpectResult(result, PGRES_COPY_IN, "while storing rows");
}

void CServerConnection::PutCopyData(std::string_view data)
{
    if (PQputCopyData(m_pConnection, data.data(), static_cast<int>(data.size())) != 1)
        Fail("while storing rows");
}

void CServerConnection::EndCopyIn()
{
    // The null message ends the copy normally; a text here would make the server fail it.
    if (PQputCopyEnd(m_pConnection, nullptr) != 1)
        Fail("while storing rows");
    // Rows are sent without waiting for an answer, so a row the server rejects may be reported
    // only here. The data counts as stored by the copy only once this result is good.
    CPgResult result(PQgetResult(m_pConnection));
    ExpectResult(result, PGRES_COMMAND_OK, "while storing rows");
    // The copy has one result; anything after it is drained.
    while (PGresult* pMore = PQgetResult(m_pConnection))
        PQclear(pMore);
}

void CServerConnection::BeginCopyOut(const char* pszSql)
{
    CPgResult result(PQexec(m_pConnection, pszSql));
    ExpectResult(result, PGRES_COPY_OUT, "while sending rows");
}

bool CServerConnection::NextCopyData(std::string_view& piece)
{
    // The previous piece dies here, so a caller must copy what it needs from the view before
    // asking for the next.
    FreeCopyPiece();
    // The 0 makes the call wait for a whole row, so a return of zero, meaning nothing yet, does
    // not occur.
    const int nBytes = PQgetCopyData(m_pConnection, &m_pCopyPiece, 0);
    if (nBytes > 0)
    {
        piece = std::string_view(m_pCopyPiece, static_cast<std::size_t>(nBytes));
        return true;
    }
    if (nBytes == -2)
        Fail("while sending rows");
    // -1: the copy is done; its result says whether it completed.
    CPgResult result(PQgetResult(m_pConnection));
    ExpectResult(result, PGRES_COMMAND_OK, "while sending rows");
    while (PGresult* pMore = PQgetResult(m_pConnection))
        PQclear(pMore);
    return false;
}

void CServerConnection::FreeCopyPiece() noexcept
{
    PQfreemem(m_pCopyPiece);
    // Cleared so that the next call or the destructor does not free the same piece twice.
    m_pCopyPiece = nullptr;
}

void CServerConnection::RollbackQuietly() noexcept
{
    // In the middle of a copy nothing is sent: closing the connection ends
    // the transaction just as well.
    if (m_pConnection == nullptr || PQstatus(m_pConnection) != CONNECTION_OK)
        return;
    const PGTransactionStatusType status = PQtransactionStatus(m_pConnection);
    // Only an open or failed transaction has something to roll back. The result is dropped unread,
    // so a rollback that fails raises nothing.
    if (status == PQTRANS_INTRANS || status == PQTRANS_INERROR)
        PQclear(PQexec(m_pConnection, ServerSql::ROLLBACK));
}
