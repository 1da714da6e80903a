-- Data tables go into this script bundle; the minimal game has none yet.
return {}
