#include "runtime/resources/network/http_request.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

void IHttpRequest::BindLua(engine::lua::State& lua) {
  using R = IHttpRequest;
  engine::lua::Class<R>(lua, "Kestrin.Runtime.IHttpRequest")
      .Method("AddRequestHeader", &R::AddRequestHeader)
      .Params({"name", "value"})
      .Method("GetResponseHeader", &R::GetResponseHeader)
      .Params({"name"})
      .Method("SetRequestRawData", [](R& self, std::string bytes) { self.SetRequestRawData(std::move(bytes)); })
      .Params({"bytes"})
      .Method("GetResponseData", &R::GetResponseData)
      .Method("Send", [](R& self, HttpCallback callback) { self.Send(std::move(callback)); })
      .Params({"onDone"})
      .Method("Send", [](R& self, HttpCallback callback, bool dohMode) { self.Send(std::move(callback), dohMode); })
      .Params({"onDone", "dohMode"})
      .Method("Dispose", &R::Dispose);
}

}  // namespace kestrin::runtime
