/*
 * Runs an nginx server for tests in a fresh temporary folder. The constructor makes the folder and
 * its html root, takes a free loopback port, and writes a configuration that keeps every path
 * inside the folder. It then forks and execs nginx and polls until the port takes connections. If
 * nginx exits or is never ready, it reads the error log, tears everything down and throws.
 * StopAndReadAccessLog ends nginx gently so the access log is complete, and leaves the folder in
 * place to be read; Stop, run by the destructor, kills any process left and removes the folder.
 */
#include "tests/support/local_nginx.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/loopback.h"

namespace tests::support {
namespace {

constexpr char kNginx[] = "/usr/sbin/nginx";
// How often readiness and the end of nginx are checked, and how long between.
constexpr int kPolls = 100;
constexpr auto kPollPause = std::chrono::milliseconds(50);

// Returns whether something takes connections on the loopback port.
bool Accepting(std::uint16_t port) {
  // A connect that succeeds means a listener is there; the probe is closed either way, so each
  // check leaves no socket behind.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected =
      ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return connected;
}

// Returns the configuration: one process in the foreground (so nothing
// switches users or needs rights of its own), every path in the folder.
std::string Configuration(const std::filesystem::path& folder, std::uint16_t port,
                          int keepalive_requests) {
  const std::string f = folder.string();
  std::ostringstream conf;
  // Without the master process nginx runs as the one forked child, so pid_ is the server itself
  // and the signals and waitpid calls below reach it directly.
  conf << "daemon off;\n"
       << "master_process off;\n"
       << "pid " << f << "/nginx.pid;\n"
       << "error_log " << f << "/error.log warn;\n"
       << "events { worker_connections 64; }\n"
       << "http {\n"
       << "  log_format serials '$connection $connection_requests';\n"
       << "  access_log " << f << "/access.log serials;\n"
       << "  client_body_temp_path " << f << "/body;\n"
       << "  proxy_temp_path " << f << "/proxy;\n"
       << "  fastcgi_temp_path " << f << "/fastcgi;\n"
       << "  uwsgi_temp_path " << f << "/uwsgi;\n"
       << "  scgi_temp_path " << f << "/scgi;\n"
       << "  keepalive_requests " << keepalive_requests << ";\n"
       << "  server {\n"
       << "    listen 127.0.0.1:" << port << ";\n"
       << "    root " << f << "/html;\n"
       << "    default_type text/html;\n"
       << "  }\n"
       << "}\n";
  return conf.str();
}

}  // namespace

LocalNginx::LocalNginx(int keepalive_requests) {
  // mkdtemp fills in the Xs in place, so the string must be writable, and afterwards it holds the
  // folder's real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "vormelis-nginx-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  folder_ = pattern;
  std::filesystem::create_directory(root());
  port_ = FreePort();
  const std::filesystem::path conf = folder_ / "nginx.conf";
  std::ofstream(conf) << Configuration(folder_, port_, keepalive_requests);

  const std::string prefix = folder_.string() + "/";
  const std::string error_log = (folder_ / "error.log").string();
  const std::string conf_path = conf.string();
  pid_ = ::fork();
  if (pid_ == 0) {
    std::vector<const char*> argv = {
        kNginx, "-p", prefix.c_str(), "-e", error_log.c_str(), "-c", conf_path.c_str(), nullptr};
    ::execv(kNginx, const_cast<char* const*>(argv.data()));
    // If execv returns, the child leaves at once without running the destructors and exit handlers
    // it copied from the test process; the parent's waitpid then sees it end.
    std::_Exit(127);
  }
  for (int i = 0; i < kPolls; ++i) {
    if (Accepting(port_)) return;
    int status = 0;
    if (pid_ < 0) break;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(kPollPause);
  }
  // Read before Stop, which removes the folder holding the log.
  const std::string log = ReadFileBytes(folder_ / "error.log");
  // A constructor that throws runs no destructor, so the process and the folder are cleaned up
  // here.
  Stop();
  throw std::runtime_error("nginx did not start: " + log);
}

LocalNginx::~LocalNginx() { Stop(); }

std::string LocalNginx::Address(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + target;
}

std::string LocalNginx::StopAndReadAccessLog() {
  // If nginx has not ended within the wait, pid_ stays set and the destructor's Stop kills the
  // process.
  if (pid_ > 0) {
    ::kill(pid_, SIGQUIT);  // a graceful stop writes out what it holds
    for (int i = 0; i < kPolls; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(kPollPause);
    }
  }
  return ReadFileBytes(folder_ / "access.log");
}

void LocalNginx::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
  }
}

}  // namespace tests::support
