// Each fault, reached over a real connection, and the control requests that set them.

#include <gmock/gmock.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "school-server/routes.h"
#include "unit/server/fixture.h"
#include "unit/server/zip_reading.h"

namespace server_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kVersion = "/zelvoorlannew/ws/executa.aspx?comando=pegaVersao";
const std::string kArchive = "/zelvoorlannew/sounds/AudiosPlayer/modulo1.zip";
// Decoded, the select parameter reads "select * from livros where versao_audio > 0 order by
// sequencia". The server answers 400 to another query and 403 to another key, so both have to
// match before a fault on this route shows up against a normal list.
const std::string kBooks =
    "/zelvoorlannew/ws/api.aspx?comando=select&select=select%20*%20from%20livros%20where%20"
    "versao_audio%20%3E%200%20order%20by%20sequencia&campo=NOME_LIVRO&chave=" +
    std::string(Tiny::kSelectKey);

// ServerSuite clears the faults before each test, so the tests here leave theirs set when they
// end. Within one test, faults set for different routes stay in force side by side.
class Faults : public ServerSuite {
 protected:
  // Takes the name that a fault description starts with and gives an address served by that route,
  // so one string can both set a fault and reach it. Any name not listed falls through to the
  // probe, so a new route needs its own line here.
  static std::string address_of(const std::string& route) {
    if (route == "version") return https(kVersion);
    if (route == "login")
      return https(
          "/zelvoorlannew/ws/executa.aspx?comando=login&usuario=coordenador&senha=demo-coord");
    if (route == "books") return https(kBooks);
    if (route == "caminhos") return https("/zelvoorlannew/player/caminhos.txt");
    if (route == "modulov") return https("/zelvoorlannew/videos/modulov.txt");
    if (route == "cover") return https("/zelvoorlannew/images/capa1.jpg");
    if (route == "archive") return https(kArchive);
    // The empty segment after ingles1 is what a module without a title leaves in an address; the
    // file itself lies directly in the ingles1 folder. This is the one route here reached over
    // plain HTTP.
    if (route == "video") return http(std::string(Tiny::kVideoPrefix) + "ingles1//Boas-vindas.mp4");
    return https("/probe");
  }
  // The options carry the suite's authority for the video route too, where plain HTTP makes no use
  // of it.
  static Fetched fetch_route(const std::string& route, FetchOptions options = tls()) {
    return fetch(address_of(route), options);
  }
};

const char* kRoutes[] = {"version", "login",   "books", "caminhos", "modulov",
                         "cover",   "archive", "video", "probe"};

// The first loop adds one fault per route without removing the earlier ones. A 503 is still a
// complete answer to libcurl, so the code stays CURLE_OK and the status alone tells of the fault.
TEST_F(Faults, StatusOnEveryRoute) {
  for (const char* route : kRoutes) {
    set_fault(std::string(route) + ":status:503");
    Fetched answer = fetch_route(route);
    EXPECT_EQ(answer.code, CURLE_OK) << route;
    EXPECT_EQ(answer.status, 503) << route;
  }
  // One clear has to lift all nine faults, which the second pass over the same addresses checks.
  server().faults().clear();
  for (const char* route : kRoutes) EXPECT_EQ(fetch_route(route).status, 200) << route;
}

// The client must see a failed transfer and yet hold exactly the bytes sent before the cut. The
// cases include the edges: 0 cuts before the first body byte and 1 directly after it.
TEST_F(Faults, ResetCutsTheBodyAfterItsBytes) {
  struct Case {
    std::string route;
    size_t bytes;
  } cases[] = {{"archive", 1000}, {"version", 40}, {"video", 2500}, {"books", 0}, {"cover", 1}};
  for (const auto& c : cases) {
    set_fault(c.route + ":reset:" + std::to_string(c.bytes));
    Fetched answer = fetch_route(c.route);
    EXPECT_NE(answer.code, CURLE_OK) << c.route;
    EXPECT_EQ(answer.body.size(), c.bytes) << c.route;
  }
}

// The edge on the other side: a reset placed at exactly the body's length finds nothing left to
// cut, so the answer must end normally. The length is measured first, while no fault is set.
TEST_F(Faults, ResetBeyondTheBodyChangesNothing) {
  std::string whole = fetch_route("archive").body;
  set_fault("archive:reset:" + std::to_string(whole.size()));
  Fetched answer = fetch_route("archive");
  EXPECT_EQ(answer.code, CURLE_OK);
  EXPECT_EQ(answer.body, whole);
}

// The stalled connection stays open, so the client's own time limit is what ends the request. The
// 1500 in the fault counts bytes and the 1500 in the options milliseconds; the two are equal by
// chance and can be changed separately.
TEST_F(Faults, StallHoldsTheTransferAfterItsBytes) {
  set_fault("archive:stall:1500");
  FetchOptions impatient = tls();
  impatient.timeout_ms = 1500;
  Fetched answer = fetch_route("archive", impatient);
  EXPECT_EQ(answer.code, CURLE_OPERATION_TIMEDOUT);
  EXPECT_EQ(answer.body.size(), 1500u);
}

// The request runs on its own thread while the test waits for it to stall, clears the fault and
// expects the rest of the same transfer. The sequence matters: clearing before the 2000 bytes have
// arrived would let the test pass without a stall.
TEST_F(Faults, StalledTransferGoesOnWhenTheFaultIsCleared) {
  std::string whole = fetch_route("archive").body;
  set_fault("archive:stall:2000");
  std::mutex mutex;
  std::condition_variable arrived;
  size_t received = 0;
  FetchOptions options = tls();
  // Runs on the client thread, inside libcurl's write callback, so the mutex guards the size that
  // the test thread reads.
  options.on_progress = [&](size_t size) {
    std::lock_guard lock(mutex);
    received = size;
    arrived.notify_all();
  };
  // Written by the client thread and read after the join, which is why it needs no lock.
  Fetched answer;
  std::thread client([&] { answer = fetch_route("archive", options); });
  {
    // The inner block releases the lock before the join. Held any longer, it would block the
    // progress callback, the transfer could not finish and the join would wait on it.
    std::unique_lock lock(mutex);
    // The predicate covers bytes that arrived before the wait began. The 10 seconds stay below the
    // client's default limit of 20, so a stall that comes too early is reported here first.
    arrived.wait_for(lock, std::chrono::seconds(10), [&] { return received >= 2000; });
    // An EXPECT and not an ASSERT: returning from here would destroy a thread that is still
    // joinable, which ends the whole test program.
    EXPECT_EQ(received, 2000u);
  }
  server().faults().clear();
  client.join();
  EXPECT_EQ(answer.code, CURLE_OK);
  EXPECT_EQ(answer.body, whole);
}

// A drop cuts the first answer that reaches its byte of the file, and only that one: the client
// resumes from there with a range guarded by the archive's ETag and ends with the whole file.
// The byte counter holds what was sent, the drop's part and the resume's.
TEST_F(Faults, DropCutsOnceAtItsByteAndAResumeFinishes) {
  const std::string whole = fetch_route("archive").body;
  // Keeps both cut points inside the file and past the range's start at 1000. The four tracks of
  // book 1 and its exams alone take 3000 + 2000 + 500 + 700 = 6200 bytes.
  ASSERT_GT(whole.size(), 6000u);
  for (size_t at : {size_t(3000), whole.size() - 10}) {
    set_fault("archive:drop:" + std::to_string(at));
    // The fetch that measured the archive and the previous pass were counted as well; without this
    // the sum checked below would include them.
    server().traffic().clear();
    // A range that starts before the byte is cut there too.
    FetchOptions from_start = tls();
    from_start.range = "1000-";
    Fetched cut = fetch_route("archive", from_start);
    EXPECT_NE(cut.code, CURLE_OK) << at;
    // The drop's byte counts from the start of the file, not of the answer. With a drop at 3000
    // and a range from 1000, the client gets bytes 1000 to 2999, which is 2000 bytes.
    EXPECT_EQ(cut.body, whole.substr(1000, at - 1000)) << at;
    // The headers arrive before the cut, so even the failed answer supplies the validator for the
    // resume.
    const std::string etag = cut.header("etag");
    ASSERT_FALSE(etag.empty());
    FetchOptions resume = tls();
    resume.range = std::to_string(at) + "-";
    resume.if_range = etag;
    Fetched rest = fetch_route("archive", resume);
    EXPECT_EQ(rest.code, CURLE_OK) << at;
    EXPECT_EQ(rest.status, 206) << at;
    EXPECT_EQ(whole.substr(0, at) + rest.body, whole) << at;
    // For a drop at 3000 the first answer sent 2000 bytes and the resume the length less 3000,
    // together the length less the 1000 bytes that were never asked for.
    EXPECT_EQ(server().traffic().sent(school_server::Route::Archive), whole.size() - 1000) << at;
    // The drop removes itself from the table once it has cut, which is what lets the resume pass
    // the same byte.
    EXPECT_TRUE(server().faults().list().empty()) << at;
  }
}

// If-Range: a range of the same version (by ETag or by date) is a 206, one of another version
// the whole file with 200.
TEST_F(Faults, IfRangeGivesTheWholeFileWhenTheVersionChanged) {
  const Fetched first = fetch_route("archive");
  // The last validator keeps its inner quotes because an entity tag is a quoted string. It has the
  // form of a tag but matches no version, so the range is dropped and all bytes are sent.
  struct Case {
    std::string validator;
    long status;
    std::string body;
  } cases[] = {{first.header("etag"), 206, first.body.substr(100)},
               {first.header("last-modified"), 206, first.body.substr(100)},
               {"\"another-version\"", 200, first.body}};
  for (const auto& c : cases) {
    FetchOptions options = tls();
    options.range = "100-";
    options.if_range = c.validator;
    Fetched answer = fetch_route("archive", options);
    EXPECT_EQ(answer.status, c.status) << c.validator;
    EXPECT_EQ(answer.body, c.body) << c.validator;
  }
}

// A chunked GET brings the whole file without a length, a range request included; a HEAD keeps
// the length, unless the fault takes it from HEADs too.
TEST_F(Faults, ChunkedAnswersLeaveTheLengthToHeads) {
  const std::string whole = fetch_route("archive").body;
  FetchOptions head = tls();
  head.method = "HEAD";
  FetchOptions range = tls();
  range.range = "100-";
  set_fault("archive:chunked");
  // The same expectations hold with and without a range: the chunked fault makes the server ignore
  // the range and answer 200 rather than 206.
  for (const FetchOptions& options : {tls(), range}) {
    const Fetched answer = fetch_route("archive", options);
    EXPECT_EQ(answer.code, CURLE_OK);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.header("transfer-encoding"), "chunked");
    // Fetched::header gives an empty string for a header that did not come, so this checks that
    // the length is absent.
    EXPECT_EQ(answer.header("content-length"), "");
    EXPECT_TRUE(answer.body == whole);
  }
  const Fetched measured = fetch_route("archive", head);
  EXPECT_EQ(measured.status, 200);
  EXPECT_EQ(measured.header("content-length"), std::to_string(whole.size()));
  // Nothing clears the plain chunked fault first, so the later fault on a route has to win over
  // the earlier one.
  set_fault("archive:chunked:head");
  const Fetched unmeasured = fetch_route("archive", head);
  EXPECT_EQ(unmeasured.status, 200);
  EXPECT_EQ(unmeasured.header("content-length"), "");
}

// A paced answer is still the whole body, in order.
TEST_F(Faults, RateSendsTheWholeBody) {
  const std::string whole = fetch_route("archive").body;
  set_fault("archive:rate:" + std::to_string(whole.size() * 20));
  Fetched answer = fetch_route("archive");
  EXPECT_EQ(answer.code, CURLE_OK);
  EXPECT_EQ(answer.body, whole);
}

// A trickle sends the real body, a byte at a time; a huge answer sends its filler without a length.
TEST_F(Faults, TrickleAndHugeAnswers) {
  // This file holds 20 bytes. A long one sent a byte at a time could run into the client's limit
  // of 20 seconds.
  const std::string whole = fetch_route("caminhos").body;
  set_fault("caminhos:trickle:1");
  Fetched trickled = fetch_route("caminhos");
  EXPECT_EQ(trickled.code, CURLE_OK);
  EXPECT_EQ(trickled.body, whole);

  set_fault("books:huge:3");
  Fetched huge = fetch_route("books");
  EXPECT_EQ(huge.code, CURLE_OK);
  EXPECT_EQ(huge.status, 200);
  // The argument counts units of 1 << 20 bytes, so 3 gives 3,145,728 bytes of filler in place of
  // the book list.
  EXPECT_EQ(huge.body, std::string(3 << 20, 'x'));
}

// The delay is far longer than the client's 200 ms, so the first request has to run out of time.
// The second fault then replaces the long delay, and the same route answers normally.
TEST_F(Faults, DelayHoldsTheAnswerBack) {
  set_fault("probe:delay:5000");
  FetchOptions impatient = tls();
  impatient.timeout_ms = 200;
  EXPECT_EQ(fetch_route("probe", impatient).code, CURLE_OPERATION_TIMEDOUT);
  set_fault("probe:delay:1");
  EXPECT_EQ(fetch_route("probe").status, 200);
}

// Clients find the payload by looking for Label1, so this fault leaves them a page with status 200
// that they cannot read. The payload itself still sits between ">" and "<", which the last two
// checks look for.
TEST_F(Faults, PagesWithoutTheLabelMarkerStillCarryThePayload) {
  for (const char* route : {"version", "login"}) {
    set_fault(std::string(route) + ":no-label");
    Fetched page = fetch_route(route);
    EXPECT_EQ(page.status, 200);
    EXPECT_THAT(page.body, Not(HasSubstr("Label1"))) << route;
  }
  EXPECT_THAT(fetch_route("version").body, HasSubstr(">0,3,2,0,0,1<"));
  EXPECT_THAT(fetch_route("login").body, HasSubstr(Tiny::kCoordinatorPayload));
}

// Without braces a client cannot tell where the list starts or ends, though the records between
// are unchanged.
TEST_F(Faults, BookListWithoutBraces) {
  set_fault("books:no-brace");
  Fetched answer = fetch_route("books");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body.find_first_of("{}"), std::string::npos);
  EXPECT_THAT(answer.body, HasSubstr("1|Inglês 1|"));
}

// The first three swaps give archives that list normally and hold at least one entry that an
// extractor must refuse. The last two are damaged, one in an entry's data and one so that it
// cannot be listed.
TEST_F(Faults, SwappedArchivesAreHostileEachInItsWay) {
  auto climbs = [](const ZipEntry& e) { return e.name.find("..") != std::string::npos; };
  auto absolute = [](const ZipEntry& e) { return !e.name.empty() && e.name[0] == '/'; };
  auto link = [](const ZipEntry& e) { return e.link; };

  set_fault("archive:swap:climb");
  auto entries = zip_entries(fetch_route("archive").body);
  ASSERT_TRUE(entries);
  EXPECT_TRUE(std::any_of(entries->begin(), entries->end(), climbs));
  // The ordinary top folder still comes first, so a client that judges the archive by its first
  // entry would accept it.
  EXPECT_EQ(entries->front().name, "modulo1/");

  set_fault("archive:swap:absolute");
  entries = zip_entries(fetch_route("archive").body);
  ASSERT_TRUE(entries);
  EXPECT_TRUE(std::any_of(entries->begin(), entries->end(), absolute));

  set_fault("archive:swap:link");
  entries = zip_entries(fetch_route("archive").body);
  ASSERT_TRUE(entries);
  EXPECT_TRUE(std::any_of(entries->begin(), entries->end(), link));

  set_fault("archive:swap:corrupt");
  std::string corrupt = fetch_route("archive").body;
  // The listing has to work, so that the failure on the next line comes from the entry's own data.
  ASSERT_TRUE(zip_entries(corrupt));
  EXPECT_FALSE(zip_entry(corrupt, "modulo1/Lição 1/Faixa 01.ogg"));

  // A ZIP file keeps its directory at the end, so cutting the tail off makes the whole archive
  // unreadable.
  set_fault("archive:swap:truncated");
  EXPECT_FALSE(zip_entries(fetch_route("archive").body));
}

TEST_F(Faults, VideoArchiveCanBeSwappedToo) {
  set_fault("video:swap:climb");
  // The fault named video covers this archive as well as the single videos. fetch_route would ask
  // for an MP4, so the address is built here.
  auto entries = zip_entries(fetch(http(std::string(Tiny::kVideoPrefix) + "modulov1.zip")).body);
  ASSERT_TRUE(entries);
  EXPECT_EQ(entries->front().name, "modulov1/");
  EXPECT_TRUE(std::any_of(entries->begin(), entries->end(), [](const ZipEntry& e) {
    return e.name.find("..") != std::string::npos;
  }));
}

// Follows one table through all its control requests: two faults are set, listed one per line in
// the same form that set_fault reads, then removed one by route and the rest together.
TEST_F(Faults, ControlRequestsSetListAndClear) {
  FetchOptions post = tls();
  post.method = "POST";
  Fetched set = fetch(https("/__control/fault?route=archive&kind=reset&arg=1000"), post);
  EXPECT_EQ(set.status, 200);
  EXPECT_EQ(fetch(https("/__control/fault?route=probe&kind=status&arg=502"), post).status, 200);
  EXPECT_EQ(fetch_route("probe").status, 502);
  EXPECT_EQ(get(https("/__control/faults")).body, "archive:reset:1000\nprobe:status:502\n");

  // The video server's port takes control requests as well.
  FetchOptions plain_post;
  plain_post.method = "POST";
  // A clear sent to the HTTP port must show in the list read from the HTTPS port, since both work
  // on the same table.
  EXPECT_EQ(fetch(http("/__control/clear?route=probe"), plain_post).status, 200);
  EXPECT_EQ(get(https("/__control/faults")).body, "archive:reset:1000\n");
  EXPECT_EQ(fetch(https("/__control/clear"), post).status, 200);
  EXPECT_EQ(get(https("/__control/faults")).body, "");
}

// An unknown kind, a kind that does not suit its route and an unknown route give 400. Setting a
// fault with GET gives 404. The empty list at the end shows that none of them left anything
// behind.
TEST_F(Faults, ControlRequestsThatMakeNoSense) {
  FetchOptions post = tls();
  post.method = "POST";
  EXPECT_EQ(fetch(https("/__control/fault?route=archive&kind=explode"), post).status, 400);
  EXPECT_EQ(fetch(https("/__control/fault?route=books&kind=no-label"), post).status, 400);
  EXPECT_EQ(fetch(https("/__control/clear?route=nowhere"), post).status, 400);
  EXPECT_EQ(get(https("/__control/fault?route=probe&kind=status&arg=500")).status, 404);
  EXPECT_EQ(get(https("/__control/faults")).body, "");
}

TEST(ControlAccess, OnlyLoopbackAddressesMayControl) {
  struct Case {
    const char* address;
    bool loopback;
  } cases[] = {{"127.0.0.1", true},        {"127.5.6.7", true}, {"::1", true},
               {"::ffff:127.0.0.1", true}, {"10.0.0.2", false}, {"192.168.1.127", false},
               {"::ffff:10.0.0.1", false}, {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(school_server::is_loopback(c.address), c.loopback) << c.address;
}

TEST(ControlAccess, WithoutTheControlFlagThereAreNoControlRequests) {
  // Declared before the server, so it is destroyed after it and the folder outlives the server
  // that reads from it.
  TempFolder folder;
  write_tiny_content(folder.path());
  school_server::ServerOptions options;
  options.content = folder.path();
  options.https_port = 0;
  options.http_port = 0;
  options.quiet = true;
  // The control flag is left at its default, off. The description is known to be valid, so the
  // result is dereferenced directly and no error text is asked for.
  options.faults = {*school_server::parse_route_fault("probe:status:418", nullptr)};
  school_server::SchoolServer server(options);
  std::string error;
  ASSERT_TRUE(server.start(&error)) << error;
  FetchOptions post;
  post.ca_file = folder.file("tls/ca.pem");
  post.method = "POST";
  // Port 0 lets the system pick a free port, so the real number is known after the start.
  std::string base = "https://127.0.0.1:" + std::to_string(server.https_port());
  EXPECT_EQ(fetch(base + "/__control/clear", post).status, 404);
  // Faults given at the start are in force.
  FetchOptions get = post;
  get.method = "GET";
  // The 418 proves two things: the fault given in the options works, and the refused clear above
  // did not remove it.
  EXPECT_EQ(fetch(base + "/probe", get).status, 418);
}

}  // namespace
}  // namespace server_test
