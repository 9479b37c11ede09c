# What `make install` puts under PREFIX (and DESTDIR): both programs, the demo magazine, the
# desktop entry with its file type, the AppStream metadata, the icons and the man pages. The reader
# finds the demo relative to its own binary, so nothing here depends on PREFIX.
include(GNUInstallDirs)

set(QW_APP_ID org.quillwort.Reader)
set(QW_DESKTOP ${CMAKE_SOURCE_DIR}/desktop)
set(QW_INSTALL_GENERATED ${QW_GENERATED}/install)
configure_file(${QW_DESKTOP}/${QW_APP_ID}.metainfo.xml.in ${QW_INSTALL_GENERATED}/${QW_APP_ID}.metainfo.xml @ONLY)
foreach(page quillwort.1 quillwort-tool.1)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.in ${QW_INSTALL_GENERATED}/${page} @ONLY)
endforeach()

if(NOT QW_FUZZ)
  install(TARGETS quillwort quillwort-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(QW_DEMO_OUT ${CMAKE_BINARY_DIR}/demo)
  install(FILES ${QW_DEMO_OUT}/data.rs ${QW_DEMO_OUT}/quillwort-notes.txt
          DESTINATION ${CMAKE_INSTALL_DATADIR}/quillwort/demo)
  install(DIRECTORY ${QW_DEMO_OUT}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
install(FILES ${QW_DESKTOP}/${QW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QW_DESKTOP}/${QW_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${QW_INSTALL_GENERATED}/${QW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QW_INSTALL_GENERATED}/quillwort.1 ${QW_INSTALL_GENERATED}/quillwort-tool.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
