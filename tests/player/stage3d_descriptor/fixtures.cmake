# The application descriptor of the Stage3D descriptor tests beside both folders of movies: its
# namespace (version 3.6, level 27) lowers the highest LMV version the application may use to 27.
foreach(dir IN LISTS FIXTURE_DIRS)
  file(WRITE "${dir}/META-INF/Nimbra/application.xml"
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
       "<application xmlns=\"http://ns.qorvane.com/nimbra/application/3.6\">\n"
       "  <id>com.lumio.test.stage3d</id>\n  <versionNumber>1.0.0</versionNumber>\n</application>\n")
endforeach()
