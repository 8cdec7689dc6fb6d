#include "school-server/body.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace school_server {
namespace {

// Large writes keep the TLS layer busy with few calls; 1 MiB is 64 full records.
constexpr size_t kChunk = 1 << 20;

struct Mapping {
  void* address = nullptr;
  size_t size = 0;
  ~Mapping() {
    if (address) munmap(address, size);
  }
};

// How far into the body a fault lets the transfer go, and what happens there.
struct Cut {
  size_t at = SIZE_MAX;
  FaultKind kind = FaultKind::Reset;
};

Cut cut_of(const std::optional<Fault>& fault) {
  if (fault && (fault->kind == FaultKind::Stall || fault->kind == FaultKind::Reset))
    return Cut{fault->arg, fault->kind};
  return Cut{};
}

}  // namespace

Body Body::text(std::string text) {
  auto owner = std::make_shared<const std::string>(std::move(text));
  return Body(owner, std::string_view(*owner));
}

std::optional<Body> Body::file(const std::filesystem::path& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  auto mapping = std::make_shared<Mapping>();
  mapping->size = static_cast<size_t>(info.st_size);
  if (mapping->size > 0) {
    void* address = mmap(nullptr, mapping->size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (address == MAP_FAILED) {
      close(fd);
      return std::nullopt;
    }
    mapping->address = address;
    madvise(address, mapping->size, MADV_SEQUENTIAL);
  }
  close(fd);
  std::string_view bytes(static_cast<const char*>(mapping->address), mapping->size);
  return Body(mapping, bytes);
}

namespace {

// A byte at a time, `gap` apart, for as long as the client waits (or the server runs).
void send_trickle(httplib::Response& response, Body body, const std::string& content_type,
                  std::chrono::milliseconds gap, FaultTable& faults) {
  response.set_content_provider(
      body.bytes().size(), content_type, [body, gap, &faults](size_t offset, size_t, httplib::DataSink& sink) {
        return faults.sleep_for(gap) && sink.write(body.bytes().data() + offset, 1);
      });
}

// Filler without an announced length, as a broken server would send a page that never ends.
void send_huge(httplib::Response& response, const std::string& content_type, size_t mebibytes) {
  auto piece = std::make_shared<const std::string>(kChunk, 'x');
  response.set_chunked_content_provider(content_type, [piece, mebibytes](size_t offset, httplib::DataSink& sink) {
    if (offset >= mebibytes * kChunk) {
      sink.done();
      return true;
    }
    return sink.write(piece->data(), piece->size());
  });
}

// The whole body chunked, as a server or proxy sends what it streams without knowing its length.
void send_chunked(httplib::Response& response, Body body, const std::string& content_type, const Delivery& delivery) {
  response.set_chunked_content_provider(
      content_type, [body, route = delivery.route, &traffic = delivery.traffic](size_t offset, httplib::DataSink& sink) {
        if (offset >= body.bytes().size()) {
          sink.done();
          return true;
        }
        const size_t n = std::min(kChunk, body.bytes().size() - offset);
        traffic.add(route, n);
        return sink.write(body.bytes().data() + offset, n);
      });
}

}  // namespace

namespace {

// The pace and the one-shot drop of an answer, measured on the offsets of the whole body.
struct Pace {
  std::optional<size_t> drop_at;  // armed while the answer starts at or before it
  size_t rate = 0;                // bytes a second; 0: as fast as it goes
  std::optional<size_t> first_offset;
  std::chrono::steady_clock::time_point start;
  size_t paced = 0;
};

Pace pace_of(const std::optional<Fault>& fault) {
  Pace pace;
  if (fault && fault->kind == FaultKind::Drop) pace.drop_at = fault->arg;
  if (fault && fault->kind == FaultKind::Rate) pace.rate = fault->arg;
  return pace;
}

}  // namespace

void send_body(httplib::Response& response, Body body, const std::string& content_type,
               const Delivery& delivery) {
  const std::optional<Fault>& fault = delivery.fault;
  FaultTable& faults = delivery.faults;
  if (fault && fault->kind == FaultKind::Trickle)
    return send_trickle(response, std::move(body), content_type, std::chrono::milliseconds(fault->arg), faults);
  if (fault && fault->kind == FaultKind::Huge) return send_huge(response, content_type, fault->arg);
  if (delivery.chunked) return send_chunked(response, std::move(body), content_type, delivery);
  struct Progress {
    size_t sent = 0;
    Cut cut;
    std::uint64_t generation = 0;
    Pace pace;
  };
  auto progress = std::make_shared<Progress>(Progress{0, cut_of(fault), faults.generation(), pace_of(fault)});
  size_t size = body.bytes().size();
  Route route = delivery.route;
  Traffic& traffic = delivery.traffic;
  response.set_content_provider(
      size, content_type,
      [body, progress, fault, route, &faults, &traffic](size_t offset, size_t length, httplib::DataSink& sink) {
        size_t n = std::min(length, kChunk);
        if (progress->sent >= progress->cut.at) {
          if (progress->cut.kind == FaultKind::Reset) return false;
          // A stall holds the connection until the faults change, then the transfer goes on.
          if (!faults.wait_for_change(progress->generation)) return false;
          progress->cut = Cut{};
        }
        n = std::min(n, progress->cut.at - progress->sent);
        Pace& pace = progress->pace;
        if (!pace.first_offset) {
          pace.first_offset = offset;
          pace.start = std::chrono::steady_clock::now();
          if (pace.drop_at && offset > *pace.drop_at) pace.drop_at.reset();  // a resume beyond it
        }
        if (pace.drop_at) {
          // Fires for one answer only: a resume from here on goes through.
          if (offset >= *pace.drop_at) {
            if (faults.take(route, *fault)) return false;
            pace.drop_at.reset();
          } else {
            n = std::min(n, *pace.drop_at - offset);
          }
        }
        if (pace.rate) {
          n = std::min(n, std::max<size_t>(pace.rate / 20, 1));
          auto due = pace.start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(double(pace.paced + n) / double(pace.rate)));
          auto now = std::chrono::steady_clock::now();
          if (due > now && !faults.sleep_for(std::chrono::duration_cast<std::chrono::milliseconds>(due - now)))
            return false;
          pace.paced += n;
        }
        // Counted before it goes, so that a client holding the whole body sees it counted.
        traffic.add(route, n);
        if (!sink.write(body.bytes().data() + offset, n)) return false;
        progress->sent += n;
        return true;
      });
}

}  // namespace school_server
