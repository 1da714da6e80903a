#!/usr/bin/env bash
# Serves the demo's global server configuration at http://127.0.0.1:8765/config with nginx
# until Ctrl-C. The reply is server/config.json in the configuration envelope
# ({"code": 0, "data": {"value": <document>}}), enciphered with the demo's TEST-ONLY
# key and IV (the "AndroidGlobalConfigUrl" entry of Assets/Game/Jsons/Configs.json) and
# Base64-encoded. It is static: the request's "en" query is not read.
#
# Beside it, the demo's second resource version (version 1, which config.json announces):
# the demo with another title, packed with `kestrin pack --res-version 1` and served as the
# resource server lays it out, "version_1.0.0.1.txt" and each bundle as "<md5>.dat" below
# http://127.0.0.1:8765/bundles, the "hotfixUrl" the reply names.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
demo=$(cd "$here/.." && pwd)
repo=$(cd "$demo/../.." && pwd)
port=${PORT:-8765}
kestrin=${KESTRIN:-$repo/build/app/kestrin}
aes_key="TEST-ONLY-config-aes-key-0123456"
iv="TEST-ONLY-cfg-iv"
work=$(mktemp -d)
chmod 755 "$work"  # nginx workers may run as another user
trap 'rm -rf "$work"' EXIT

if [ ! -x "$kestrin" ]; then
  cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$repo/build" --target kestrin >/dev/null
fi
mkdir -p "$work/v1" "$work/bundles"
cp -r "$demo/Assets" "$demo/resources" "$demo/boot.json" "$work/v1/"
sed -i 's/"Kestrin demo"\]/"Kestrin demo (resource version 1)"]/' "$work/v1/Assets/Game/Jsons/Configs.json"
"$kestrin" pack "$work/v1" "$work/packed" --res-version 1 >/dev/null
python3 - "$work/packed/AssetBundles/Android" "$work/bundles" <<'PY'
import json, shutil, sys
packed, out = sys.argv[1], sys.argv[2]
config = json.load(open(packed + "/version.txt"))
shutil.copy(packed + "/version.txt", out + "/version_" + config["version"] + ".txt")
for bundle in config["bundles"].values():
    shutil.copy(packed + "/" + bundle["fileName"], out + "/" + bundle["md5"] + ".dat")
PY
chmod -R a+rX "$work"

hex() { printf %s "$1" | od -An -tx1 | tr -d ' \n'; }
document=$(tr -d '\n' < "$here/config.json" |
  sed "s|^{|{\"hotfixUrl\":\"http://127.0.0.1:$port/bundles\",|" | sed 's/\\/\\\\/g; s/"/\\"/g')
printf '{"code":0,"data":{"value":"%s"}}' "$document" |
  openssl enc -aes-256-cbc -K "$(hex "$aes_key")" -iv "$(hex "$iv")" -base64 -A > "$work/config"

cat > "$work/nginx.conf" <<CONF
daemon off;
worker_processes 1;
pid $work/nginx.pid;
error_log stderr warn;
events {}
http {
  access_log off;
  client_body_temp_path $work/body;
  proxy_temp_path $work/proxy;
  fastcgi_temp_path $work/fastcgi;
  uwsgi_temp_path $work/uwsgi;
  scgi_temp_path $work/scgi;
  server {
    listen 127.0.0.1:$port;
    location = /config { default_type text/plain; alias $work/config; }
    location /bundles/ { alias $work/bundles/; }
  }
}
CONF
echo "serving the demo's server configuration at http://127.0.0.1:$port/config and resource version 1 at http://127.0.0.1:$port/bundles (Ctrl-C stops)"
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
"$nginx_bin" -p "$work" -c "$work/nginx.conf"
