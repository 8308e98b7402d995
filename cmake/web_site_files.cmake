# Run by the browser build (cmake -DSOURCE=... -DSITE=... -P) once the site's page.js holds the
# program's keys: fills in what only the built site knows, the sizes of the files the page
# loads (its loading indicator), and writes sw.js with a version named after every file's
# contents (the service worker's one cache).
set(loaded velunor.wasm velunor.dat velunor.bgi velunor.js)
set(cached index.html page.js manifest.webmanifest icon-64.png icon-192.png icon-512.png ${loaded})

set(sizes "")
foreach(name ${loaded})
  file(SIZE ${SITE}/${name} size)
  string(APPEND sizes "'${name}': ${size}, ")
endforeach()
file(READ ${SITE}/page.js page)
string(REPLACE "{/* site files */}" "{ ${sizes}}" page "${page}")
file(WRITE ${SITE}/page.js "${page}")

set(hashes "")
set(names "")
foreach(name ${cached})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND names "'${name}', ")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${SOURCE}/sw.js worker)
string(REPLACE "'unversioned' /* version */" "'${version}'" worker "${worker}")
string(REPLACE "[/* files */]" "[${names}]" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
