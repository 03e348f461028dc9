# The application descriptor of the rendering tests beside both folders of movies: depth and
# stencil asked for (written "True", which the system utilities read in any case).
foreach(dir IN LISTS FIXTURE_DIRS)
  file(WRITE "${dir}/META-INF/Nimbra/application.xml"
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
       "<application xmlns=\"http://ns.qorvane.com/nimbra/application/33.1\">\n"
       "  <id>com.lumio.test.skylark</id>\n  <versionNumber>1.0.0</versionNumber>\n"
       "  <initialWindow>\n    <renderMode>direct</renderMode>\n    <depthAndStencil>True</depthAndStencil>\n"
       "  </initialWindow>\n</application>\n")
endforeach()
