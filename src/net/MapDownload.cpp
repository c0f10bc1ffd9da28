// Index:
//   transfer   what the callbacks share, the write and progress callbacks
//   request    the handle's options and the transfer with its redirects
//   download   downloadMapFile: area, partial file, transfer, checks, rename
#include "MapDownload.h"

#include "AnswerCheck.h"
#include "NetText.h"
#include "OverpassQuery.h"
#include "PartFile.h"

#include <curl/curl.h>

#include <chrono>
#include <iomanip>
#include <iostream>
#include <memory>

// Joined by the compiler from adjacent literals, so ROVANTA_VERSION_NAME must be a string literal
// macro.
const char* const kDownloadUserAgent = "Rovanta/" ROVANTA_VERSION_NAME " (GPX map download)";

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kProgressInterval = std::chrono::milliseconds(100);
// Half the progress interval, so that the interval is kept while the server is silent.
constexpr int kWakeMilliseconds = 50;
constexpr long kReceiveBufferBytes = 256 * 1024;

// [SECTION] transfer

struct Transfer
{
    // The pointers are borrowed: downloadMapFile and its caller own the objects, which must
    // outlive every callback of the handle.
    CURL* curl = nullptr;
    PartFile* file = nullptr;
    const DownloadSettings* settings = nullptr;
    const DownloadObserver* observer = nullptr;
    AnswerCheck check;
    std::uint64_t bytes = 0;
    Clock::time_point lastProgress = Clock::now();
    // These flags keep the reason why a callback stopped the transfer; libcurl's own code would
    // only tell of a write error or an abort.
    bool tooLarge = false;
    bool writeFailed = false;
    bool cancelled = false;
};

// Passes the body of a 200 answer to the partial file and to the answer check. Returning fewer
// bytes than were offered makes libcurl abort the transfer, so each return of 0 first sets the
// flag that whatFailed reads.
size_t writeDownloadedMap(char* data, size_t size, size_t count, void* context)
{
    Transfer& transfer = *static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    long status = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200)
        return bytes; // the body of a redirect or an error page is no map
    // Counts the bytes as they are delivered, so the limit also holds when the server announced no
    // length. A chunk that would cross it is not written at all.
    if (transfer.bytes + bytes > transfer.settings->maxAnswerBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    if (!transfer.file->write(data, bytes)) {
        transfer.writeFailed = true;
        return 0;
    }
    // Reached only after a successful write, so the count and the check cover just what was handed
    // to the file.
    transfer.bytes += bytes;
    transfer.check.feed(data, bytes);
    return bytes;
}

// Calls the observer at most once per kProgressInterval with the bytes stored so far. A false from
// the observer becomes a nonzero return, which makes libcurl abort; without a progress function
// there is no way to cancel here.
int reportProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    Transfer& transfer = *static_cast<Transfer*>(context);
    const Clock::time_point now = Clock::now();
    if (now - transfer.lastProgress < kProgressInterval || !transfer.observer->progress)
        return 0;
    transfer.lastProgress = now;
    if (transfer.observer->progress(transfer.bytes))
        return 0;
    transfer.cancelled = true;
    return 1;
}

// [SECTION] request

struct CurlFree
{
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MultiFree
{
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// One transfer of the handle, as curl_easy_perform does it, but waking often:
// the progress callback then runs ten times a second even while the server
// is silent, so a cancel is seen at once (the easy loop waits up to a second).
CURLcode perform(CURL* curl)
{
    std::unique_ptr<CURLM, MultiFree> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), curl) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    CURLcode code = CURLE_OK;
    // Starts at 1 so that the loop is entered; curl_multi_perform then sets it to the number of
    // unfinished transfers, 0 ending the loop.
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            code = CURLE_OUT_OF_MEMORY;
            break;
        }
        // The poll returns early when the socket has something to do, so the short wait costs no
        // speed.
        if (running > 0 && curl_multi_poll(multi.get(), nullptr, 0, kWakeMilliseconds, nullptr) != CURLM_OK) {
            code = CURLE_OUT_OF_MEMORY;
            break;
        }
    }
    int left = 0;
    // The outcome of the transfer comes only through this message queue; the return codes above
    // speak for the multi handle alone.
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
            code = message->data.result;
    // The easy handle is used again for the next redirect, so it must be detached before multi is
    // cleaned up.
    curl_multi_remove_handle(multi.get(), curl);
    return code;
}

void setOptions(CURL* curl, const std::string& body, const DownloadSettings& settings, Transfer& transfer)
{
    // libcurl keeps the pointer and does not copy the text, so body must live until the last
    // transfer of the handle is over.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kDownloadUserAgent);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
    // Every address, the first and each redirect's, is checked before it is
    // asked; libcurl itself never leaves these two protocols.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // A proxy from the environment serves the public server; this machine is
    // never reached through one.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    // Stops early when the announced length is too large, with CURLE_FILESIZE_EXCEEDED;
    // writeDownloadedMap enforces the same limit on the bytes that arrive.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(settings.maxAnswerBytes));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeDownloadedMap);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // The progress callback runs only while this option is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
}

bool redirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct Exchange
{
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string refusedAddress; // a redirect to an address that is not accepted
};

// POSTs the body to the endpoint and to each accepted redirect, within one
// overall time-out.
Exchange exchange(CURL* curl, const DownloadSettings& settings)
{
    Exchange result;
    // One deadline for the whole chain: with 60 seconds in total and 12 spent on a first answer,
    // the redirect gets the remaining 48.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(settings.totalTimeoutSeconds);
    std::string url = settings.endpoint;
    for (int redirects = 0;; ++redirects) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // A time-out of 0 would mean no limit to libcurl, so an expired deadline has to end here.
        if (left <= 0) {
            result.code = CURLE_OPERATION_TIMEDOUT;
            return result;
        }
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(left));
        result.code = perform(curl);
        result.status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        char* location = nullptr;
        // The text belongs to the handle and is valid only until its next transfer, hence the
        // copies into refusedAddress and url.
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        if (result.code != CURLE_OK || !redirectStatus(result.status) || location == nullptr)
            return result;
        // The first request is not a redirect: with a limit of 5, up to six requests are sent, and
        // a redirect in the sixth answer is the error.
        if (redirects == settings.maxRedirects) {
            result.code = CURLE_TOO_MANY_REDIRECTS;
            return result;
        }
        if (!acceptedAddress(location)) {
            result.refusedAddress = location;
            return result;
        }
        // The handle keeps its POST options, so the next round sends the same body whatever the
        // redirect status was.
        url = location;
    }
}

// [SECTION] download

MapDownloadResult failure(const std::string& reason)
{
    return {MapDownloadResult::Outcome::Failed, reason};
}

// A failed transfer or answer: logged, and reported after "Download failed: ".
MapDownloadResult transferFailure(const std::string& what)
{
    std::cerr << netTr("OSM download failed: ") << what << '\n';
    return failure(netTr("Download failed: ") + what);
}

std::string sizeText(std::uint64_t bytes)
{
    const std::uint64_t mebibyte = 1024 * 1024;
    // Whole mebibytes are shortened, so 536870912 reads "512 MiB"; other sizes are given exactly
    // in bytes.
    if (bytes % mebibyte == 0)
        return std::to_string(bytes / mebibyte) + " MiB";
    return netCountText(static_cast<long long>(bytes), "%d byte", "%d bytes");
}

std::string whatFailed(const Exchange& exchange, const Transfer& transfer)
{
    // The flags come before the general text because a stop by the write callback reaches libcurl
    // as a mere write error.
    if (transfer.tooLarge || exchange.code == CURLE_FILESIZE_EXCEEDED)
        return netTr("the answer is larger than ") + sizeText(transfer.settings->maxAnswerBytes);
    if (transfer.writeFailed)
        return netTr("the answer could not be written: ") + transfer.file->error();
    return curl_easy_strerror(exchange.code);
}

} // namespace

// Fetches into a file named after the destination plus ".part" and moves it to the destination
// only when the transfer, the status and the content checks have all passed. The steps run from
// cheap to costly, so an area that is too large fails before a file is created or the server is
// asked.
MapDownloadResult downloadMapFile(const MapArea& points, const std::string& destination,
                                  const DownloadSettings& settings, const DownloadObserver& observer)
{
    const MapArea area = paddedMapArea(points);
    // Measured with the margin, since that is the area requested: 0.1 by 0.1 degrees is 0.01 and
    // passes, 0.2 by 0.2 is 0.04 and does not.
    if (mapAreaSquareDegrees(area) > kMaxMapAreaSquareDegrees)
        return failure(netTr("The track area is too large for the automatic download."));
    const std::string query = overpassQuery(area);

    PartFile file(destination + ".part");
    if (!file.create())
        return failure(netTr("The file could not be created:\n") + destination);
    // Called only once the area and the partial file are settled; the failures above return
    // without it.
    if (observer.started)
        observer.started();

    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl)
        return failure(netTr("The OSM download could not be initialized."));
    // The query becomes the value of a form field, so characters with a meaning there must be
    // percent-encoded.
    char* escaped = curl_easy_escape(curl.get(), query.c_str(), int(query.size()));
    if (escaped == nullptr)
        return failure(netTr("The OSM download could not be prepared."));
    const std::string body = std::string("data=") + escaped;
    curl_free(escaped);

    Transfer transfer;
    transfer.curl = curl.get();
    transfer.file = &file;
    transfer.settings = &settings;
    transfer.observer = &observer;
    setOptions(curl.get(), body, settings, transfer);
    const Exchange result = exchange(curl.get(), settings);
    // The handle's options point at body and transfer, so it is closed while both still exist;
    // transfer.curl must not be used after this.
    curl.reset();

    // Tested first, because a cancel also shows up as a libcurl error and would otherwise be
    // reported as a failed download.
    if (transfer.cancelled)
        return {MapDownloadResult::Outcome::Cancelled, ""};
    if (!result.refusedAddress.empty())
        return transferFailure(netTr("a redirect to an address that is not accepted: ") + result.refusedAddress);
    if (result.code != CURLE_OK)
        return transferFailure(whatFailed(result, transfer));
    if (result.status != 200)
        return transferFailure("HTTP " + std::to_string(result.status));
    // Comes before the content checks because checkMap gets only the path and has to find the
    // whole answer there.
    if (!file.finish())
        return failure(netTr("The downloaded map could not be saved: ") + file.error());
    const std::string verdict = transfer.check.verdict();
    if (!verdict.empty())
        return transferFailure(verdict);
    std::string mapError;
    // The check is optional; its error text becomes the reason shown, and a map it rejects never
    // reaches the destination.
    if (observer.checkMap && !observer.checkMap(file.path(), mapError))
        return transferFailure(mapError);
    if (!file.moveTo(destination))
        return failure(netTr("The downloaded map could not be saved: ") + file.error());
    std::cerr << netTr("OSM map downloaded to ") << std::quoted(destination) << '\n';
    return {MapDownloadResult::Outcome::Saved, ""};
}
