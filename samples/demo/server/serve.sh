#!/usr/bin/env bash
# Serves the demo's global server configuration at http://127.0.0.1:8765/config with nginx
# until Ctrl-C. The reply is server/config.json in the configuration envelope
# ({"code": 0, "data": {"value": <document>}}), enciphered with the demo's TEST-ONLY
# key and IV (the "AndroidGlobalConfigUrl" entry of Assets/Game/Jsons/Configs.json) and
# Base64-encoded. It is static: the request's "en" query is not read.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
port=${PORT:-8765}
aes_key="TEST-ONLY-config-aes-key-0123456"
iv="TEST-ONLY-cfg-iv"
work=$(mktemp -d)
chmod 755 "$work"  # nginx workers may run as another user
trap 'rm -rf "$work"' EXIT

hex() { printf %s "$1" | od -An -tx1 | tr -d ' \n'; }
document=$(tr -d '\n' < "$here/config.json" | sed 's/\\/\\\\/g; s/"/\\"/g')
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
  }
}
CONF
echo "serving the demo's server configuration at http://127.0.0.1:$port/config (Ctrl-C stops)"
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
"$nginx_bin" -p "$work" -c "$work/nginx.conf"
