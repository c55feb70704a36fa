/*
 * Answers the catalogue's HTTP requests through httplib. A request first passes the pre-routing
 * handler, which settles sign-in and then the method; Answer wraps Route in the handling of
 * errors, and Route goes by the path segments to RouteVersion, AnswerDiff or a direct reply.
 * Version lists come from m_catalogue and the versions themselves from m_cache, which both work
 * through m_pool. Requests can run on several threads at once and share these members, so the
 * handlers keep their own state in locals. Bind has to succeed before Listen, which blocks until
 * Stop.
 */
#include "web/CatalogueServer.h"

#include "selection/LibraryDiff.h"
#include "selection/LibrarySnapshot.h"
#include "server/ServerError.h"
#include "web/CatalogueApi.h"
#include "web/CatalogueQuery.h"
#include "web/CataloguePages.h"
#include "web/Downloads.h"
#include "web/HttpError.h"
#include "web/PageLayout.h"
#include "web/WebAssets.h"
#include "web/WebText.h"

#include <httplib.h>

#include <charconv>
#include <cstdio>
#include <string_view>

namespace
{
// With 'self' alone a browser runs no inline script or style, so pages have to take theirs from
// /assets/.
constexpr char CONTENT_SECURITY_POLICY[] = "default-src 'self'";
constexpr char HTML[] = "text/html; charset=utf-8";
constexpr char JSON[] = "application/json";
// Answer compares this with a server error's SqlState to tell a query stopped at the statement
// limit from other failures.
constexpr char CANCELLED_BY_LIMIT[] = "57014";
// Also the time an idle kept-alive connection is held open.
constexpr time_t READ_TIMEOUT_SECONDS = 5;
constexpr time_t WRITE_TIMEOUT_SECONDS = 60;
constexpr std::size_t MAX_PAYLOAD_BYTES = 8192;
constexpr std::size_t MAX_LOGGED_TARGET = 200;

// The path of a request target, split at '/' and each segment decoded, so
// that a name holding '/' or '?' (encoded) stays one segment.
std::vector<std::string> PathSegments(const std::string& strTarget)
{
    const std::string_view path = std::string_view(strTarget).substr(0, strTarget.find('?'));
    std::vector<std::string> segments;
    std::size_t nStart = path.starts_with('/') ? 1 : 0;
    // The <= lets a trailing '/' add an empty last segment, which is dropped below: in
    // "/libraries/", 11 characters long, nStart goes 1, 11, 12 and gives "libraries" and "". An
    // empty segment in the middle stays, so "/libraries//diff" has three.
    while (nStart <= path.size())
    {
        // After the last '/' find gives npos, which min turns into the end of the path.
        const std::size_t nEnd = std::min(path.find('/', nStart), path.size());
        std::string strSegment;
        if (!DecodeUrlComponent(path.substr(nStart, nEnd - nStart), false, strSegment))
            throw CHttpError(400, "the address holds a '%' that is not followed by two hexadecimal digits");
        segments.push_back(std::move(strSegment));
        nStart = nEnd + 1;
    }
    // "/" and a trailing '/' name no segment of their own.
    if (!segments.empty() && segments.back().empty())
        segments.pop_back();
    return segments;
}

// An id is part of the path, so a bad one is a 404, where a bad parameter is a 400. "12a" stops
// short of pEnd, "" and a number too large for int set error, and "-3" parses but fails on the
// sign.
int IdOf(const std::string& strText, const std::string& strWhat)
{
    int nId = -1;
    const char* pEnd = strText.data() + strText.size();
    const auto [pStop, error] = std::from_chars(strText.data(), pEnd, nId);
    if (error != std::errc() || pStop != pEnd || nId < 0)
        throw CHttpError(404, "no " + strWhat + " \"" + ValidText(strText) + "\"");
    return nId;
}

std::string OneParam(const httplib::Request& request, const char* pszKey)
{
    // httplib would hand back just one of several values, so a repeated parameter is refused. A
    // missing one gives "".
    if (request.get_param_value_count(pszKey) > 1)
        throw CHttpError(400, std::string("\"") + pszKey + "\" is given more than once");
    return request.get_param_value(pszKey);
}

void Reply(httplib::Response& response, int nStatus, const std::string& strBody, const char* pszType)
{
    response.status = nStatus;
    response.set_content(strBody, pszType);
}

void Log(const std::string& strLine)
{
    // Text and line break go out in one fwrite, so that the lines of requests answered at the same
    // time do not mix.
    const std::string strOut = strLine + "\n";
    std::fwrite(strOut.data(), 1, strOut.size(), stderr);
}
}  // namespace

// Members are built in the order the header declares them: m_settings first, as the pool and the
// cache read it, then m_pool, which the catalogue and the cache take. m_pServer is declared last
// and so destroyed first, before anything its handlers use.
CCatalogueServer::CCatalogueServer(const CServerAddress& address, CCatalogueSettings settings)
    : m_settings(std::move(settings)),
      m_pool(address, m_settings.nConnections, m_settings.statementLimit),
      m_catalogue(m_pool),
      m_cache(m_pool, m_settings.cacheFolder, m_settings.nKeptVersions),
      m_pServer(std::make_unique<httplib::Server>())
{
    // The users are moved out here, so from now on m_pSignIn, not m_settings.users, tells whether
    // sign-in is asked for.
    if (m_settings.users)
        m_pSignIn = std::make_unique<CSignIn>(std::move(*m_settings.users));
    // A pool without threads would take requests and never answer them, hence at least one.
    const std::size_t nThreads = m_settings.nThreads == 0 ? 1 : m_settings.nThreads;
    // httplib calls this when it starts to listen, and owns the queue it gets.
    m_pServer->new_task_queue = [nThreads] { return new httplib::ThreadPool(nThreads); };
    m_pServer->set_default_headers(
        {{"Content-Security-Policy", CONTENT_SECURITY_POLICY}, {"X-Content-Type-Options", "nosniff"}});
    m_pServer->set_read_timeout(READ_TIMEOUT_SECONDS);
    m_pServer->set_write_timeout(WRITE_TIMEOUT_SECONDS);
    m_pServer->set_keep_alive_timeout(READ_TIMEOUT_SECONDS);
    m_pServer->set_payload_max_length(MAX_PAYLOAD_BYTES);
    // Runs before the route, so sign-in covers pages, API and assets alike. Handled ends the
    // request with the response as filled in here; Unhandled lets it go on to the route. Sign-in
    // comes first, so a POST without it gets 401 and not 405.
    m_pServer->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (!SignedIn(request, response))
            return httplib::Server::HandlerResponse::Handled;
        if (request.method != "GET" && request.method != "HEAD")
        {
            response.set_header("Allow", "GET, HEAD");
            // A refused request may carry a body that this handler does not read, so the client is
            // told not to reuse the connection.
            response.set_header("Connection", "close");
            Reply(response, 405, "the catalogue only reads: " + request.method + " is not allowed\n",
                  "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // httplib sends HEAD to the GET handlers as well, so this one route serves both methods. The
    // pattern takes every path because Route splits the raw target itself.
    m_pServer->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    });
    // Answer already replies to each std::exception from Route; this is for what is thrown outside
    // its try, such as in the sign-in check.
    m_pServer->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        Reply(response, 500, PageLayout::ErrorPage(500, "this request could not be answered"), HTML);
    });
    m_pServer->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        // Cut to length before ValidText, so that ValidText also sees a character the cut has
        // split.
        Log(request.method + " " + ValidText(request.target.substr(0, MAX_LOGGED_TARGET)) + " " +
            std::to_string(response.status));
    });
}

CCatalogueServer::~CCatalogueServer() = default;

int CCatalogueServer::Bind(const std::string& strHost, int nPort)
{
    // httplib returns the port it picked, or -1 on failure, the same value the other branch gives.
    if (nPort == 0)
        return m_pServer->bind_to_any_port(strHost);
    return m_pServer->bind_to_port(strHost, nPort) ? nPort : -1;
}

bool CCatalogueServer::Listen()
{
    return m_pServer->listen_after_bind();
}

void CCatalogueServer::Stop()
{
    m_pServer->stop();
}

bool CCatalogueServer::SignedIn(const httplib::Request& request, httplib::Response& response)
{
    // Without m_pSignIn the catalogue is open to everyone. A request without the header hands
    // Accepts an empty string.
    if (!m_pSignIn || m_pSignIn->Accepts(request.get_header_value("Authorization")))
        return true;
    // A browser asks for the name and password only when the 401 carries this header.
    response.set_header("WWW-Authenticate", CSignIn::Challenge());
    Reply(response, 401, PageLayout::ErrorPage(401, "sign in with your user name and password"), HTML);
    return false;
}

void CCatalogueServer::Answer(const httplib::Request& request, httplib::Response& response)
{
    // Taken from the raw target and outside the try, so that even a path that cannot be decoded is
    // answered in the right form, JSON or HTML.
    const bool bApi = request.target.starts_with("/api/");
    const auto fail = [&](int nStatus, const std::string& strMessage) {
        if (nStatus == 503)
            response.set_header("Retry-After", "5");
        if (bApi)
            Reply(response, nStatus, CatalogueApi::Error(nStatus, strMessage), JSON);
        else
            Reply(response, nStatus, PageLayout::ErrorPage(nStatus, strMessage), HTML);
    };
    try
    {
        Route(request, response);
    }
    catch (const CHttpError& error)
    {
        // A CHttpError's message is meant for the client and sent as it is; the two handlers below
        // log theirs and send a general one. The handler for std::exception has to stay last, as
        // the first that matches is taken.
        fail(error.Status(), error.what());
    }
    catch (const CServerError& error)
    {
        Log(std::string("vorlin-web: ") + error.what());
        // The limit is in milliseconds and shown in four characters: 5000 gives 5.0, written
        // "5.000000" and cut to "5.00".
        if (error.SqlState() == CANCELLED_BY_LIMIT)
            fail(503, "a query to the team server ran longer than " +
                          std::to_string(m_settings.statementLimit.count() / 1000.0).substr(0, 4) +
                          " s and was stopped; try again later");
        else
            fail(503, "the team server cannot answer this request now; try again later");
    }
    catch (const std::exception& error)
    {
        Log(std::string("vorlin-web: ") + error.what());
        fail(500, "this request could not be answered");
    }
}

void CCatalogueServer::Route(const httplib::Request& request, httplib::Response& response)
{
    std::vector<std::string> segments = PathSegments(request.target);
    if (segments.empty())
        return Reply(response, 200, CataloguePages::Libraries(m_catalogue.Libraries()), HTML);
    // An unknown asset name is not answered here but falls through to the 404 below, as "assets"
    // is not "libraries".
    if (segments.size() == 2 && segments[0] == "assets")
    {
        if ("/assets/" + segments[1] == WebAssets::STYLE_SHEET_PATH)
            return Reply(response, 200, WebAssets::STYLE_SHEET, "text/css; charset=utf-8");
        if ("/assets/" + segments[1] == WebAssets::SCRIPT_PATH)
            return Reply(response, 200, WebAssets::SCRIPT, "text/javascript; charset=utf-8");
        if ("/assets/" + segments[1] == WebAssets::ICON_PATH)
            return Reply(response, 200, WebAssets::ICON, "image/svg+xml");
    }
    const bool bApi = segments[0] == "api";
    // With "api" gone, pages and API share the same positions: the library's name is segment 1 and
    // the version segment 3. "/api" alone leaves nothing, hence the second test for empty.
    if (bApi)
        segments.erase(segments.begin());
    if (segments.empty() || segments[0] != "libraries")
        throw CHttpError(404, "there is nothing at this address");
    if (segments.size() == 1)
    {
        if (!bApi)
            throw CHttpError(404, "the libraries are listed at /");
        return Reply(response, 200, CatalogueApi::Libraries(m_catalogue.Libraries()), JSON);
    }
    // Refers into segments, which must not change from here on.
    const std::string& strName = segments[1];
    if (segments.size() == 2 && bApi)
        return Reply(response, 200, CatalogueApi::Versions(strName, m_catalogue.Versions(strName)), JSON);
    // A library's own address shows its latest version; the API has answered the same address with
    // the list of versions above.
    if (segments.size() == 2)
        return RouteVersion(strName, "latest", {}, bApi, request, response);
    if (segments.size() == 3 && segments[2] == "diff" && !bApi)
        return AnswerDiff(strName, request, response);
    // "/libraries/steel/versions/3/materials/12" gives the name "steel", the version "3" and the
    // rest {"materials", "12"}; with four segments the rest is empty.
    if (segments.size() >= 4 && segments[2] == "versions")
        return RouteVersion(strName, segments[3], {segments.begin() + 4, segments.end()}, bApi, request, response);
    throw CHttpError(404, "there is nothing at this address");
}

void CCatalogueServer::RouteVersion(const std::string& strName, const std::string& strVersion,
                                    const std::vector<std::string>& rest, bool bApi, const httplib::Request& request,
                                    httplib::Response& response)
{
    const std::vector<CServerVersion> versions = m_catalogue.Versions(strName);
    const int nVersion = CServerCatalogue::ChooseVersion(versions, strName, strVersion);
    // Read before the cache is asked, so that a malformed query is refused without getting a
    // version for it.
    const CCatalogueQuery query = CCatalogueQuery::From(request.params);
    // The shared pointer keeps the version alive until the reply is made, even if the cache lets
    // go of it meanwhile.
    const std::shared_ptr<const CCachedVersion> pVersion = m_cache.Get(strName, nVersion);
    const CCachedVersion& version = *pVersion;
    // Compares the rest in full length: {"materials", nullptr} takes "materials/12", but neither
    // "materials" nor "materials/12/x".
    const auto is = [&](std::initializer_list<const char*> names) {
        if (rest.size() != names.size())
            return false;
        std::size_t n = 0;
        for (const char* pszName : names)
        {
            // nullptr stands for any segment: an id.
            if (pszName != nullptr && rest[n] != pszName)
                return false;
            ++n;
        }
        return true;
    };
    if (bApi)
    {
        if (is({"tree"}))
            return Reply(response, 200, CatalogueApi::Tree(version), JSON);
        if (is({"materials"}))
            return Reply(response, 200, CatalogueApi::Materials(version, query), JSON);
        if (is({"materials", nullptr}))
            return Reply(response, 200, CatalogueApi::Material(version, IdOf(rest[1], "material"), query), JSON);
        throw CHttpError(404, "there is nothing at this address");
    }
    if (rest.empty())
        return Reply(response, 200, CataloguePages::Library(version, versions, query), HTML);
    if (is({"materials", nullptr}))
        return Reply(response, 200, CataloguePages::Material(version, IdOf(rest[1], "material"), query), HTML);
    if (is({"chart"}))
        return Reply(response, 200, CataloguePages::Chart(version, query), HTML);
    if (is({"chart.svg"}))
        return Reply(response, 200, CataloguePages::ChartSvg(version, query), "image/svg+xml");
    if (is({"download", nullptr}))
    {
        // Made before the header is set, so that a failure leaves no Content-Disposition on the
        // error page.
        const CDownload download =
            MakeDownload(version, query, rest[1], OneParam(request, "units"), m_settings.cacheFolder);
        response.set_header("Content-Disposition", "attachment; filename=\"" + download.strFileName + "\"");
        return Reply(response, 200, download.strBytes, download.strContentType.c_str());
    }
    throw CHttpError(404, "there is nothing at this address");
}

void CCatalogueServer::AnswerDiff(const std::string& strName, const httplib::Request& request,
                                  httplib::Response& response)
{
    const std::vector<CServerVersion> versions = m_catalogue.Versions(strName);
    const CCatalogueQuery query = CCatalogueQuery::From(request.params);
    const std::string strTo = OneParam(request, "to");
    const int nTo = CServerCatalogue::ChooseVersion(versions, strName, strTo.empty() ? "latest" : strTo);
    const std::string strFrom = OneParam(request, "from");
    // Without "from" the number before nTo is taken, but none below the first version: with
    // versions 1 to 5, to=5 compares 4 with 5, while to=1 gives max(1, 0) and compares version 1
    // with itself.
    const int nFrom = strFrom.empty() ? std::max(versions.front().nNumber, nTo - 1)
                                      : CServerCatalogue::ChooseVersion(versions, strName, strFrom);
    const std::shared_ptr<const CCachedVersion> pOld = m_cache.Get(strName, nFrom);
    const std::shared_ptr<const CCachedVersion> pNew = m_cache.Get(strName, nTo);
    CLibrarySnapshot oldLibrary;
    CLibrarySnapshot newLibrary;
    std::string strFailure;
    // The || stops at the first failure, so strFailure holds the text of that one. Answer logs it
    // and sends the client a general 500.
    if (!CLibrarySnapshot::Read(pOld->Database(), oldLibrary, strFailure) ||
        !CLibrarySnapshot::Read(pNew->Database(), newLibrary, strFailure))
        throw std::runtime_error(strFailure);
    const CLibraryDiff diff = CLibraryDiff::Compare(oldLibrary, newLibrary);
    // Both sides are shown in one unit system: the query's, or else that of version nTo.
    Reply(response, 200,
          CataloguePages::Diff(strName, versions, nFrom, nTo, diff, query.SystemOf(*pNew)), HTML);
}
