# Copies the program data (SRC) into the program folder (DST): a file that is missing or
# differs is copied again. A master under Masters/ is put there only where missing, so
# the edits made to a connected demo survive a rebuild, unless REFRESH_MASTERS is on;
# each gets its empty "prntdata" folder, which a master holds from its creation on.
file(GLOB entries RELATIVE ${SRC} ${SRC}/*)
foreach(entry ${entries})
  if(entry STREQUAL "Masters")
    file(GLOB masters RELATIVE ${SRC}/Masters ${SRC}/Masters/*)
    foreach(master ${masters})
      if(REFRESH_MASTERS OR NOT EXISTS ${DST}/Masters/${master})
        file(COPY ${SRC}/Masters/${master} DESTINATION ${DST}/Masters)
      endif()
      file(MAKE_DIRECTORY ${DST}/Masters/${master}/prntdata)
    endforeach()
  else()
    file(COPY ${SRC}/${entry} DESTINATION ${DST})
  endif()
endforeach()
