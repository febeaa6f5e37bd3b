/*
 * Runs a small HTTP/1.1 server on a thread of its own that answers GET heads from an in-memory
 * table of items, so tests can point a downloader at it. Each FakeMarketplace owns a State: the
 * constructor opens the listening socket and starts Serve, which polls the listener and every kept
 * connection, splits buffered bytes into request heads and answers each one through Answer and
 * Lookup. The item table, the request log, the connection count and the hook sit behind one mutex,
 * because test threads read and change them while Serve runs. The destructor stops the loop and
 * joins the thread before the State is freed.
 */
#include "tests/support/fake_marketplace.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/codepage/codepage.h"
#include "tests/support/loopback.h"

namespace tests::support {
namespace {

// Poll period; it also bounds how long Serve takes to notice the stop flag after the destructor
// sets it.
constexpr int kPollMilliseconds = 20;
constexpr std::size_t kMaxConnections = 64;
// A connection whose buffered bytes grow past this without a blank line ending a head is closed.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
constexpr std::size_t kReceiveBlock = 16 * 1024;
// Set as the send timeout of each accepted socket, so a reply to a client that stops reading fails
// in SendAll instead of blocking the serving thread.
constexpr int kSendTimeoutSeconds = 5;

// One accepted connection and the bytes of requests not yet answered.
struct Connection {
  int fd = -1;
  std::string pending;
};

// Returns the value of the query key in the target, or nothing.
std::optional<std::string> QueryValue(std::string_view target, std::string_view key) {
  // Example: for "/item.htm?id=678" the query is "id=678", equals is at 2, the key matches and
  // "678" is returned. A key with no "=" gives an empty value, and with a repeated key the first
  // one wins.
  const std::size_t question = target.find('?');
  if (question == std::string_view::npos) return std::nullopt;
  std::string_view query = target.substr(question + 1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const std::size_t equals = pair.find('=');
    if (pair.substr(0, equals) == key) {
      return std::string(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

// Returns the path of the target: what stands in front of "?".
std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

FakeReply NotFound() { return FakeReply{404, "Not Found", "<html>not found</html>", false}; }

// Returns the bytes of the reply on the wire.
std::string WireReply(const FakeReply& reply) {
  // For the closing test's scripted item page this gives "HTTP/1.1 500 Internal Server Error", the
  // two fixed headers with Content-Length 0, then "Connection: close" and the blank line.
  std::string wire = "HTTP/1.1 " + platform::codepage::DecimalText(reply.status) + " " +
                     reply.reason + "\r\nContent-Type: text/html; charset=GBK\r\nContent-Length: " +
                     std::to_string(reply.body.size()) + "\r\n";
  if (reply.close) wire += "Connection: close\r\n";
  return wire + "\r\n" + reply.body;
}

// Sends every byte; returns false when the peer is gone or stops reading.
bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE in
    // the test process; a short send leaves the rest for the next round.
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

}  // namespace

FakeReply ReviewPageReply(std::int32_t max_page, const std::vector<FakeComment>& comments) {
  return FakeReply{200, "OK", ReviewPageBody(max_page, comments), false};
}

struct FakeMarketplace::State {
  int listen_fd = -1;
  std::uint16_t port = 0;
  std::atomic<bool> stop{false};
  std::thread thread;

  mutable std::mutex mutex;
  std::map<std::string, FakeItem> items;
  std::vector<FakeRequest> requests;
  int connections = 0;
  ReviewPageHook review_page_hook;  // set by OnReviewPage

  // Returns the reply to one request head and records the request. The hook
  // runs outside the lock, so it may ask the marketplace anything.
  FakeReply Answer(const std::string& head) {
    // The target is whatever lies between the first two blanks of the request line; with fewer
    // than two blanks it stays empty, is logged as such and is answered 404.
    const std::size_t first_blank = head.find(' ');
    const std::size_t second_blank = head.find(' ', first_blank + 1);
    std::string target;
    if (first_blank != std::string::npos && second_blank != std::string::npos) {
      target = head.substr(first_blank + 1, second_blank - first_blank - 1);
    }
    // Lookup fills this while holding the mutex, and it runs only after the lock is released, so a
    // hook that calls AddItem, Requests or OnReviewPage does not deadlock; it still runs before
    // the reply is sent.
    std::function<void()> call_hook;
    FakeReply reply = Lookup(head, target, call_hook);
    if (call_hook) call_hook();
    return reply;
  }

  // Returns the reply to the target; for a review page of a known item, also
  // gives the call of the hook with that page, when a hook is set.
  FakeReply Lookup(const std::string& head, const std::string& target,
                   std::function<void()>& call_hook) {
    const std::lock_guard lock(mutex);
    // Every head is logged, including those answered 404.
    requests.push_back({target, head});
    const std::string_view path = PathOf(target);
    if (path == "/item.htm") {
      const auto item = items.find(QueryValue(target, "id").value_or(""));
      if (item == items.end()) return NotFound();
      if (item->second.item_page) return *item->second.item_page;
      return FakeReply{200, "OK", ItemPageBody(item->second.user_id), false};
    }
    if (path == "/feedRateList.htm") {
      const auto item = items.find(QueryValue(target, "auctionNumId").value_or(""));
      // A missing userNumId gives nullopt, which never equals the stored user id, so that is a 404
      // as well.
      if (item == items.end() || QueryValue(target, "userNumId") != item->second.user_id) {
        return NotFound();
      }
      const std::string number = QueryValue(target, "currentPageNum").value_or("");
      std::size_t page = 0;
      // The page number must be all digits and within 1..pages.size(): with two pages, "0", "3"
      // and "1x" each give a 404.
      const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), page);
      if (error != std::errc() || end != number.data() + number.size() || page == 0 ||
          page > item->second.pages.size()) {
        return NotFound();
      }
      if (review_page_hook) {
        // The hook and the item id are copied into the closure, so it holds no reference into the
        // table once the lock is dropped.
        call_hook = [hook = review_page_hook, item_id = item->first, page] { hook(item_id, page); };
      }
      return item->second.pages[page - 1];
    }
    return NotFound();
  }

  // Answers every complete request in the connection's buffer; returns false
  // when the connection is to be closed.
  bool AnswerPending(Connection& connection) {
    // Several heads arriving in one read are answered in order; a partial head stays in pending
    // until the next recv completes it.
    for (;;) {
      const std::size_t end = connection.pending.find("\r\n\r\n");
      if (end == std::string::npos) return connection.pending.size() <= kMaxHeadBytes;
      const std::string head = connection.pending.substr(0, end + 4);
      connection.pending.erase(0, end + 4);
      const FakeReply reply = Answer(head);
      // A failed send or a reply marked close ends the connection, and any heads still buffered
      // behind it are dropped.
      if (!SendAll(connection.fd, WireReply(reply)) || reply.close) return false;
    }
  }

  void Accept(std::vector<Connection>& open) {
    const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    // Past the limit the socket is accepted only to be closed at once, and it is not counted.
    if (open.size() >= kMaxConnections) {
      ::close(fd);
      return;
    }
    const timeval timeout{kSendTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    open.push_back({fd, {}});
    const std::lock_guard lock(mutex);
    // Counted under the mutex because Connections reads it from the test thread.
    ++connections;
  }

  // Serves until asked to stop or until its lifetime has run out.
  void Serve() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kLifetimeSeconds);
    std::vector<Connection> open;
    while (!stop && std::chrono::steady_clock::now() < deadline) {
      // Slot 0 is the listener and slot index + 1 belongs to open[index]; the loop below relies on
      // that pairing.
      std::vector<pollfd> watched{{listen_fd, POLLIN, 0}};
      for (const Connection& connection : open) watched.push_back({connection.fd, POLLIN, 0});
      // A timeout or a poll error just goes round again, rechecking stop and the deadline.
      if (::poll(watched.data(), watched.size(), kPollMilliseconds) <= 0) continue;
      std::vector<Connection> kept;
      for (std::size_t index = 0; index < open.size(); ++index) {
        Connection& connection = open[index];
        bool keep = true;
        if (watched[index + 1].revents != 0) {
          char block[kReceiveBlock];
          const ssize_t received = ::recv(connection.fd, block, sizeof block, 0);
          // A recv of zero (peer closed) or an error closes the connection.
          keep = received > 0;
          if (keep) {
            connection.pending.append(block, static_cast<std::size_t>(received));
            keep = AnswerPending(connection);
          }
        }
        if (keep) {
          kept.push_back(std::move(connection));
        } else {
          ::close(connection.fd);
        }
      }
      open = std::move(kept);
      // Accepting after the loop means the new connection, which has no slot in this round's
      // watched list, is first polled in the next round.
      if (watched[0].revents & POLLIN) Accept(open);
    }
    for (const Connection& connection : open) ::close(connection.fd);
  }
};

FakeMarketplace::FakeMarketplace() : state_(std::make_unique<State>()) {
  // Port 0 is asked for; the port actually bound is read back with PortOf and used by Host and
  // ItemAddress.
  state_->listen_fd = tests::support::Listen(0, 16, SOCK_CLOEXEC);
  if (state_->listen_fd < 0)
    throw std::runtime_error("fake marketplace: cannot listen on 127.0.0.1");
  state_->port = tests::support::PortOf(state_->listen_fd);
  // The thread gets the raw State pointer; this holds because the destructor joins the thread
  // before state_ is freed.
  state_->thread = std::thread([state = state_.get()] { state->Serve(); });
}

FakeMarketplace::~FakeMarketplace() {
  // Serve sees the flag within one poll period; the listening socket is closed only after the
  // join, once nothing polls it any more.
  state_->stop = true;
  state_->thread.join();
  ::close(state_->listen_fd);
}

void FakeMarketplace::AddItem(FakeItem item) {
  const std::lock_guard lock(state_->mutex);
  // The id is copied before item is moved, so no argument of insert_or_assign reads from a
  // moved-from item whatever the evaluation order.
  std::string id = item.item_id;
  state_->items.insert_or_assign(std::move(id), std::move(item));
}

void FakeMarketplace::OnReviewPage(ReviewPageHook hook) {
  const std::lock_guard lock(state_->mutex);
  state_->review_page_hook = std::move(hook);
}

std::uint16_t FakeMarketplace::port() const { return state_->port; }

std::string FakeMarketplace::Host() const { return "127.0.0.1:" + std::to_string(state_->port); }

std::string FakeMarketplace::ItemAddress(std::string_view item_id) const {
  return "http://" + Host() + "/item.htm?id=" + std::string(item_id);
}

std::vector<FakeRequest> FakeMarketplace::Requests() const {
  const std::lock_guard lock(state_->mutex);
  return state_->requests;
}

std::vector<std::string> FakeMarketplace::Targets() const {
  std::vector<std::string> targets;
  // Requests returns a copy taken under the lock, so moving targets out of it leaves the log
  // untouched.
  for (FakeRequest& request : Requests()) targets.push_back(std::move(request.target));
  return targets;
}

void FakeMarketplace::ForgetRequests() {
  const std::lock_guard lock(state_->mutex);
  state_->requests.clear();
  // shrink_to_fit also gives back the log's capacity, not just its size.
  state_->requests.shrink_to_fit();
}

int FakeMarketplace::Connections() const {
  const std::lock_guard lock(state_->mutex);
  return state_->connections;
}

}  // namespace tests::support
