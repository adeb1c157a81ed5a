# Script mode (cmake -P): copies the web view page's libraries from web/node_modules into
# the host tree's Web/vendor/, each ES module importing the others by its relative path
# (the page has no import map: its security policy allows no inline script).
#   -DSOURCE=<web/node_modules> -DDEST=<build>/Web/vendor
# Run at every build: a file that did not change is not written again.
foreach(needed three/build/three.module.js three/build/three.core.js three/examples/jsm/controls/OrbitControls.js)
  if(NOT EXISTS ${SOURCE}/${needed})
    message(FATAL_ERROR "The web view's page needs ${SOURCE}/${needed} (three.js from npm): run tools/setup")
  endif()
endforeach()
file(MAKE_DIRECTORY ${DEST})
foreach(core three.module.js three.core.js)
  configure_file(${SOURCE}/three/build/${core} ${DEST}/${core} COPYONLY)
endforeach()
file(READ ${SOURCE}/three/examples/jsm/controls/OrbitControls.js controls)
string(REPLACE "from 'three';" "from './three.module.js';" controls "${controls}")
file(WRITE ${DEST}/OrbitControls.js.new "${controls}")
file(COPY_FILE ${DEST}/OrbitControls.js.new ${DEST}/OrbitControls.js ONLY_IF_DIFFERENT)
file(REMOVE ${DEST}/OrbitControls.js.new)
file(COPY_FILE ${SOURCE}/three/LICENSE ${DEST}/three.LICENSE.txt ONLY_IF_DIFFERENT)
