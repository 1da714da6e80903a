#include "runtime/resources/network/http_request.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

void IHttpRequest::BindLua(engine::lua::State& lua) {
  using R = IHttpRequest;
  engine::lua::Class<R>(lua, "Kestrin.Runtime.IHttpRequest")
      .Method("AddRequestHeader", &R::AddRequestHeader)
      .Method("GetResponseHeader", &R::GetResponseHeader)
      .Method("SetRequestRawData", [](R& self, std::string bytes) { self.SetRequestRawData(std::move(bytes)); })
      .Method("GetResponseData", &R::GetResponseData)
      .Method("Send", [](R& self, HttpCallback callback) { self.Send(std::move(callback)); })
      .Method("Send", [](R& self, HttpCallback callback, bool dohMode) { self.Send(std::move(callback), dohMode); })
      .Method("Dispose", &R::Dispose);
}

}  // namespace kestrin::runtime
