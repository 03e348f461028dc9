# The pages the web view tests load beside their movies, over HTTP and as local files.
foreach(dir IN LISTS FIXTURE_DIRS)
  file(WRITE "${dir}/page_a.html" "<html><head><title>Page A</title></head><body>a</body></html>\n")
  file(WRITE "${dir}/page_b.html" "<html><head><TITLE lang=\"en\">Page\n  B</TITLE></head><body>b</body></html>\n")
  file(WRITE "${dir}/page_c.html" "<!doctype html><title>Page C &lt;3&gt;</title><p>c\n")
endforeach()
