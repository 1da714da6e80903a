#include "engine/net/system_http_client.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/handler_table.h"
#include "engine/net/http_url.h"

namespace kestrin::engine::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

struct HandlerEntry {
  SystemHttpClient::DoneHandler onDone;
};

// A failure of the exchange found here rather than by the stream; its text is the error.
class ExchangeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::chrono::milliseconds Deadline(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return std::chrono::seconds(30);
  double ms = seconds * 1000;
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  return std::chrono::milliseconds(ms >= kMax ? static_cast<int64_t>(kMax) : std::max<int64_t>(1, std::llround(ms)));
}

std::string HeadersTooLarge(const HttpRequest& request) {
  return "the response headers are larger than " + std::to_string(request.maxHeaderBytes) + " bytes";
}

// The addresses a "HOST:PORT:ADDRESS[,ADDRESS...]" entry gives `host`:`port`, in order.
std::vector<tcp::endpoint> PinnedEndpoints(const std::vector<std::string>& entries, const std::string& host, int port) {
  std::vector<tcp::endpoint> endpoints;
  const std::string prefix = host + ":" + std::to_string(port) + ":";
  for (const std::string& entry : entries) {
    if (!entry.starts_with(prefix)) continue;
    std::string_view rest = std::string_view(entry).substr(prefix.size());
    while (!rest.empty()) {
      size_t comma = rest.find(',');
      std::string_view text = rest.substr(0, comma);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      if (text.size() > 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
      boost::system::error_code ec;
      asio::ip::address address = asio::ip::make_address(std::string(text), ec);
      if (!ec) endpoints.emplace_back(address, static_cast<unsigned short>(port));
    }
  }
  return endpoints;
}

bool IsAddressLiteral(const std::string& host) {
  boost::system::error_code ec;
  asio::ip::make_address(host, ec);
  return !ec;
}

// One exchange; the client's thread alone touches it once it is started.
struct Exchange {
  explicit Exchange(asio::io_context& io) : deadline(io), resolver(io) {}

  // Ends whatever operation is pending; later ones fail at once.
  void Cancel() {
    resolver.cancel();
    boost::system::error_code ignored;
    if (plain) plain->socket().close(ignored);
    if (secure) beast::get_lowest_layer(*secure).socket().close(ignored);
  }
  // Throws when the exchange was cancelled between two operations.
  void Check() const {
    if (timedOut || aborted) throw boost::system::system_error(asio::error::operation_aborted);
  }

  SystemHttpClient::RequestId id = 0;
  HttpRequest request;
  std::string caBundle;
  asio::steady_timer deadline;
  tcp::resolver resolver;
  std::optional<asio::ssl::context> tls;  // before the streams, which hold it
  std::unique_ptr<beast::tcp_stream> plain;
  std::unique_ptr<beast::ssl_stream<beast::tcp_stream>> secure;
  bool connected = false;
  bool timedOut = false;
  bool aborted = false;
};

}  // namespace

struct SystemHttpClient::Impl {
  asio::io_context io{1};
  asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
  std::shared_ptr<HandlerTable<HandlerEntry>> handlers = std::make_shared<HandlerTable<HandlerEntry>>();
  // The exchanges in flight; the client's thread only.
  std::unordered_map<RequestId, std::shared_ptr<Exchange>> running;
  RequestId nextId = 1;  // main thread only
  std::thread thread;
};

namespace {

template <class Stream>
asio::awaitable<void> Converse(Exchange& x, Stream& stream, const HttpUrl& url, HttpResponse& out) {
  const HttpRequest& r = x.request;
  bhttp::request<bhttp::string_body> request;
  request.version(11);
  request.method_string(r.method);
  request.target(url.target);
  bool defaultPort = url.port == (url.scheme == "https" ? 443 : 80);
  std::string host = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
  request.set(bhttp::field::host, defaultPort ? host : host + ":" + std::to_string(url.port));
  request.set(bhttp::field::connection, "close");
  for (const auto& [name, value] : r.headers.Fields()) {
    if (EqualsIgnoreCase(name, "Host"))
      request.set(bhttp::field::host, value);
    else
      request.insert(name, value);
  }
  request.body() = r.body;
  request.prepare_payload();
  co_await bhttp::async_write(stream, request, asio::use_awaitable);

  // The buffer holds what the parser has not consumed: a header block, a chunk line or
  // the trailers, never more than the header bound.
  beast::flat_buffer buffer(r.maxHeaderBytes);
  size_t headerBytes = 0;
  std::optional<bhttp::response_parser<bhttp::string_body>> parser;
  for (;;) {
    parser.emplace();
    parser->header_limit(static_cast<uint32_t>(std::min<size_t>(r.maxHeaderBytes - headerBytes, UINT32_MAX)));
    parser->body_limit(r.maxBodyBytes);
    headerBytes += co_await bhttp::async_read_header(stream, buffer, *parser, asio::use_awaitable);
    unsigned status = parser->get().result_int();
    if (status < 100 || status > 199 || status == 101) break;
    // An interim answer: the final one follows, within the same bound.
    if (headerBytes >= r.maxHeaderBytes) throw ExchangeError(HeadersTooLarge(r));
  }
  size_t charged = 0;
  while (!parser->is_done()) {
    co_await bhttp::async_read_some(stream, buffer, *parser, asio::use_awaitable);
    size_t held = parser->get().body().size();
    if (out.bodyLease && held > charged) {
      if (!out.bodyLease->Grow(held - charged))
        throw ExchangeError("the response bodies held in memory would pass " + std::to_string(out.bodyLease->limit()) +
                            " bytes");
      charged = held;
    }
  }
  bhttp::response<bhttp::string_body> message = parser->release();
  out.status = message.result_int();
  out.statusMessage = std::string(message.reason());
  for (const auto& field : message) out.headers.Add(std::string(field.name_string()), std::string(field.value()));
  out.body = std::move(message.body());
}

std::string Describe(const boost::system::error_code& ec, const HttpRequest& request) {
  if (ec == bhttp::error::header_limit || ec == bhttp::error::buffer_overflow) return HeadersTooLarge(request);
  if (ec == bhttp::error::body_limit)
    return "the response body is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
  return ec.message();
}

void PostDone(Engine& engine, const std::shared_ptr<HandlerTable<HandlerEntry>>& handlers,
              SystemHttpClient::RequestId id, HttpResponse response) {
  engine.Post([handlers, id, response = std::move(response)]() mutable {
    std::shared_ptr<HandlerEntry> entry = handlers->Take(id);
    if (entry && entry->onDone) entry->onDone(std::move(response));
  });
}

asio::awaitable<void> Run(SystemHttpClient::Impl& impl, Engine& engine, std::shared_ptr<Exchange> x) {
  impl.running[x->id] = x;
  HttpResponse response;
  if (x->request.bodyBudget) response.bodyLease = x->request.bodyBudget->NewLease();
  x->deadline.expires_after(Deadline(x->request.timeoutSeconds));
  x->deadline.async_wait([x](const boost::system::error_code& ec) {
    if (ec) return;
    x->timedOut = true;
    x->Cancel();
  });
  std::string error;
  try {
    std::optional<HttpUrl> url = SplitHttpUrl(x->request.url);
    if (!url) throw ExchangeError("the request address is not an http or https URL");
    std::vector<tcp::endpoint> endpoints = PinnedEndpoints(x->request.resolve, url->host, url->port);
    if (endpoints.empty()) {
      auto results = co_await x->resolver.async_resolve(url->host, std::to_string(url->port), asio::use_awaitable);
      for (const auto& entry : results) endpoints.push_back(entry.endpoint());
    }
    x->Check();
    if (url->scheme == "https") {
      x->tls.emplace(asio::ssl::context::tls_client);
      SSL_CTX_set_min_proto_version(x->tls->native_handle(), TLS1_2_VERSION);
      x->tls->set_verify_mode(asio::ssl::verify_peer);
      if (x->caBundle.empty())
        x->tls->set_default_verify_paths();
      else
        x->tls->load_verify_file(x->caBundle);
      x->secure = std::make_unique<beast::ssl_stream<beast::tcp_stream>>(impl.io, *x->tls);
      // No server name for an address: TLS names hosts only.
      if (!IsAddressLiteral(url->host)) SSL_set_tlsext_host_name(x->secure->native_handle(), url->host.c_str());
      x->secure->set_verify_callback(asio::ssl::host_name_verification(url->host));
      co_await beast::get_lowest_layer(*x->secure).async_connect(endpoints, asio::use_awaitable);
      x->connected = true;
      co_await x->secure->async_handshake(asio::ssl::stream_base::client, asio::use_awaitable);
      co_await Converse(*x, *x->secure, *url, response);
    } else {
      x->plain = std::make_unique<beast::tcp_stream>(impl.io);
      co_await x->plain->async_connect(endpoints, asio::use_awaitable);
      x->connected = true;
      co_await Converse(*x, *x->plain, *url, response);
    }
    response.outcome = HttpOutcome::Finished;
  } catch (const ExchangeError& e) {
    error = e.what();
  } catch (const boost::system::system_error& e) {
    error = x->timedOut ? "the exchange took longer than its time-out" : Describe(e.code(), x->request);
  } catch (const std::exception& e) {
    error = e.what();
  }
  x->deadline.cancel();
  x->Cancel();
  impl.running.erase(x->id);
  if (!error.empty()) {
    response = {};
    response.outcome = !x->timedOut   ? HttpOutcome::Error
                       : x->connected ? HttpOutcome::TimedOut
                                      : HttpOutcome::ConnectionTimedOut;
    response.error = std::move(error);
  }
  if (!x->aborted) PostDone(engine, impl.handlers, x->id, std::move(response));
}

}  // namespace

SystemHttpClient::SystemHttpClient(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->thread = std::thread([impl = impl_.get()] {
    for (;;) {
      try {
        impl->io.run();
        return;
      } catch (const std::exception& e) {
        EngineLog::Exception(e);
      }
    }
  });
}

SystemHttpClient::~SystemHttpClient() {
  // Stopping the thread leaves every exchange suspended where it was; destroying the
  // context then destroys them, closing their connections. Completions still queued find
  // nothing, and the handlers go here, on the main thread.
  impl_->io.stop();
  impl_->thread.join();
  impl_->handlers->TakeAll().clear();
  impl_->running.clear();
}

SystemHttpClient::RequestId SystemHttpClient::Start(HttpRequest request, std::string caBundle, DoneHandler onDone) {
  RequestId id = impl_->nextId++;
  auto exchange = std::make_shared<Exchange>(impl_->io);
  exchange->id = id;
  exchange->request = std::move(request);
  exchange->caBundle = std::move(caBundle);
  impl_->handlers->Add(id, std::make_shared<HandlerEntry>(HandlerEntry{std::move(onDone)}));
  asio::co_spawn(impl_->io, Run(*impl_, engine_, std::move(exchange)), asio::detached);
  return id;
}

void SystemHttpClient::Abort(RequestId id) {
  // Out of the table, the exchange's completion finds nothing; its handler goes here.
  if (!impl_->handlers->Take(id)) return;
  asio::post(impl_->io, [impl = impl_.get(), id] {
    auto it = impl->running.find(id);
    if (it == impl->running.end()) return;
    it->second->aborted = true;
    it->second->Cancel();
  });
}

}  // namespace kestrin::engine::net
