# `cmake --install`: the player programs and the developer tools into the programs folder, README.md
# and docs/ into the documentation folder, and each example project, packed and ready to play (its
# data/player.conf, its program file and its script text), under the data folder.
include(GNUInstallDirs)

# Every player program the tree builds (the 64-bit ones here, the 32-bit ones in the x86 tree).
set(YUB_INSTALL_PROGRAMS player-d3d11-x64 player-d3d12-x64 player-d3d11-x86 player-d3d10-x86)
# The tools a developer runs; the generators that only the build runs stay out.
set(YUB_INSTALL_TOOLS packinfo make_pack scriptrun fxtranslate imgcat modinfo rzrun net_peer formsrun
    surfacerun builtinfx audio_demo device_demo d3d11_demo d3d12_demo gui_demo render_demo make_tone make_module)
foreach(program IN LISTS YUB_INSTALL_PROGRAMS YUB_INSTALL_TOOLS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${PROJECT_SOURCE_DIR}/docs)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# What examples/CMakeLists.txt assembles in the build folder.
if(TARGET examples)
  file(GLOB example_folders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*)
  foreach(folder IN LISTS example_folders)
    if(IS_DIRECTORY ${folder} AND EXISTS ${folder}/data/player.conf)
      get_filename_component(name ${folder} NAME)
      set(to ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}/examples/${name})
      install(FILES ${PROJECT_BINARY_DIR}/examples/${name}/${name}.yub ${folder}/${name}.txt DESTINATION ${to})
      install(FILES ${folder}/data/player.conf DESTINATION ${to}/data)
    endif()
  endforeach()
endif()
