# Makes the demo data folder OUT from the plain sources in SRC.
# Called at build time with -DSRC=... -DOUT=... and, once the content tool
# exists, -DTOOL=<path of orbanta-tool>. Each step that makes content adds
# itself here.
file(MAKE_DIRECTORY "${OUT}")

# Runs the content tool with the arguments; a failure stops the build.
function(run_tool what)
  execute_process(COMMAND "${TOOL}" ${ARGN} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "${what} failed: ${rc}")
  endif()
endfunction()

# Fonts: the TrueType files the data names, copied from Debian's
# metric-compatible Liberation fonts, and bitmap fonts drawn from them.
foreach(dir /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/liberation2)
  if(NOT liberation AND EXISTS "${dir}/LiberationSans-Regular.ttf")
    set(liberation "${dir}")
  endif()
endforeach()
if(NOT liberation)
  message(FATAL_ERROR "Liberation fonts not found: run scripts/setup.sh")
endif()
foreach(pair ARIAL=Sans-Regular ARIALBD=Sans-Bold ARIALI=Sans-Italic ARIALBI=Sans-BoldItalic
             TIMES=Serif-Regular TIMESBD=Serif-Bold TIMESI=Serif-Italic TIMESBI=Serif-BoldItalic)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 to)
  list(GET pair 1 from)
  file(COPY_FILE "${liberation}/Liberation${from}.ttf" "${OUT}/${to}.TTF" ONLY_IF_DIFFERENT)
endforeach()
if(TOOL)
  run_tool(bmpfont bmpfont "${OUT}/800x600/INTERFACE" fonts
           Arial14 1 "${OUT}/ARIAL.TTF" 14 FFFFFF
           ArialBold18 2 "${OUT}/ARIALBD.TTF" 18 FFE080
           TimesBold24 3 "${OUT}/TIMESBD.TTF" 24 F0C040)
endif()
# The interface: pictures drawn from the manifest into the pack "800x600"
# that the GUI root opens, numbered backgrounds beside the dialog files, and
# the dialog files, written scrambled with the dialog key.
if(TOOL)
  run_tool(drawui drawui "${SRC}/800x600/pictures.txt" "${OUT}/800x600" "${OUT}/800x600/INTERFACE" "${OUT}")
  # The interface set again, alone, as the pack the preloader loads.
  run_tool(drawui-interface drawui "${SRC}/800x600/INTERFACE/pictures.txt" "${OUT}/800x600/INTERFACE"
           "${OUT}/800x600/INTERFACE" "${OUT}")
  file(GLOB dialogs RELATIVE "${SRC}/800x600/INTERFACE" "${SRC}/800x600/INTERFACE/*.xml")
  # The game data and the dictionaries go under the content key.
  set(content jewelry.xml trophy.xml upgrades_data.xml dict.xml SCRIPTS/clients.xml SCRIPTS/dict2.xml)
  list(REMOVE_ITEM dialogs ${content})
  foreach(file ${content})
    run_tool("xml ${file}" xml content "${SRC}/800x600/INTERFACE/${file}" "${OUT}/800x600/INTERFACE/${file}")
  endforeach()
  foreach(dialog ${dialogs})
    run_tool("xml ${dialog}" xml dialog "${SRC}/800x600/INTERFACE/${dialog}" "${OUT}/800x600/INTERFACE/${dialog}")
  endforeach()
  # The customers' dialogue scripts: checked against dict2.xml and the blocks
  # the store speaks from, then scrambled with the scripts' key.
  file(GLOB scripts RELATIVE "${SRC}/800x600/INTERFACE/SCRIPTS" "${SRC}/800x600/INTERFACE/SCRIPTS/*.txt")
  foreach(script ${scripts})
    run_tool("script check ${script}" script check "${SRC}/800x600/INTERFACE/SCRIPTS/${script}"
             "${SRC}/800x600/INTERFACE/SCRIPTS/dict2.xml")
    run_tool("script write ${script}" script write "${SRC}/800x600/INTERFACE/SCRIPTS/${script}"
             "${OUT}/800x600/INTERFACE/SCRIPTS/${script}")
  endforeach()
endif()
# The levels: field files written from the level sources, the level XML
# scrambled, a background for each level; checked by reading them back.
# Ball colours 0 to 5 are the ones the levels use.
if(TOOL)
  run_tool(levels levels "${SRC}/800x600/GAME/LEVELS" "${OUT}" 6)
  run_tool(holes xml holes "${SRC}/800x600/GAME/OBJECTS/holes.xml" "${OUT}/800x600/GAME/OBJECTS/holes.xml")
endif()
# The game pictures: drawn from their manifest into the pack "800x600\GAME"
# that the game loads for play. balls.xml is plain XML, copied as it stands.
if(TOOL)
  run_tool(drawui-game drawui "${SRC}/800x600/GAME/pictures.txt" "${OUT}/800x600/GAME" "${OUT}/800x600/GAME" "${OUT}")
endif()
file(COPY "${SRC}/800x600/GAME/ADD/balls.xml" DESTINATION "${OUT}/800x600/GAME/ADD")
# The interface editor's help page, opened in the web browser as it stands.
file(COPY "${SRC}/help/interface_editor.html" DESTINATION "${OUT}/help")
# The particle effects: plain effect descriptions checked against the game
# pictures and scrambled with the particle key.
if(TOOL)
  run_tool(particles particles "${SRC}/800x600/PARTICLES" "${OUT}/800x600/GAME" "${OUT}/800x600/PARTICLES/scrpt")
endif()
# The markup pages of the help and information screens, scrambled with the
# page key as the HTML view reads them.
if(TOOL)
  file(GLOB pages RELATIVE "${SRC}/800x600/INTERFACE" "${SRC}/800x600/INTERFACE/*.htm")
  foreach(page ${pages})
    run_tool("scramble ${page}" scramble htmlpage "${SRC}/800x600/INTERFACE/${page}" "${OUT}/800x600/INTERFACE/${page}")
  endforeach()
  # The cfg dataset dialogs, scrambled with their key.
  file(GLOB datasets RELATIVE "${SRC}/800x600/INTERFACE" "${SRC}/800x600/INTERFACE/*.cfg")
  foreach(dataset ${datasets})
    run_tool("scramble ${dataset}" scramble cfgdialog "${SRC}/800x600/INTERFACE/${dataset}"
             "${OUT}/800x600/INTERFACE/${dataset}")
  endforeach()
endif()
# Music and sound effects: composed and synthesised by the content tool,
# encoded to Ogg Vorbis (one tune as MP3, one as a tracker module), with
# the two schemes scrambled with the content key.
if(TOOL)
  foreach(tune interface.ogg intro.ogg game1.ogg game2.mp3 game3.mod)
    string(REGEX REPLACE "\\.[a-z0-9]+$" "" name "${tune}")
    run_tool("music ${tune}" music "${SRC}/MUSIC/tunes.txt" ${name} "${OUT}/MUSIC/${tune}")
  endforeach()
  run_tool(sounds sounds "${SRC}/SFX/sounds.txt" "${OUT}/SFX")
  run_tool("xml MUSIC/scheme.xml" xml content "${SRC}/MUSIC/scheme.xml" "${OUT}/MUSIC/scheme.xml")
  run_tool("xml SFX/scheme.xml" xml content "${SRC}/SFX/scheme.xml" "${OUT}/SFX/scheme.xml")
endif()
