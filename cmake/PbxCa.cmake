# zcti_pbx_ca_qrc(<out>): a resource file with the two PBX CA certificates
# under :/cert/. ZCTI_PBX_ROOT_CA and ZCTI_PBX_INTERMEDIATE_CA name the PBX
# maker's files; without them each is a CA made here whose private key is
# deleted at once, so it vouches for nothing.
set(ZCTI_PBX_ROOT_CA "" CACHE FILEPATH "PEM file of the PBX maker's root CA")
set(ZCTI_PBX_INTERMEDIATE_CA "" CACHE FILEPATH "PEM file of the PBX maker's intermediate CA")

# zcti_make_ca(<pem> <subject> <keep-key>): a self-signed CA; its key
# <pem>.key is deleted unless keep-key is true.
function(zcti_make_ca pem subject keep)
  if(EXISTS ${pem})
    return()
  endif()
  find_program(ZCTI_OPENSSL openssl REQUIRED)
  get_filename_component(dir ${pem} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  execute_process(
    COMMAND ${ZCTI_OPENSSL} req -x509 -newkey rsa:2048 -nodes -keyout ${pem}.key -out ${pem} -days 3650
            -subj ${subject} -addext "basicConstraints=critical,CA:TRUE"
            -addext "keyUsage=critical,keyCertSign,cRLSign"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT keep)
    file(REMOVE ${pem}.key)
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "openssl could not make ${pem}")
  endif()
endfunction()

function(zcti_throwaway_ca pem subject)
  zcti_make_ca(${pem} ${subject} FALSE)
endfunction()

function(zcti_write_pbx_ca_qrc qrc root intermediate)
  file(CONFIGURE OUTPUT ${qrc} CONTENT [[<!DOCTYPE RCC><RCC version="1.0">
<qresource prefix="/cert">
  <file alias="Moravel s.r.l. Root CA.crt.pem">${root}</file>
  <file alias="ZedaraziZID Intermediate CA.crt.pem">${intermediate}</file>
</qresource>
</RCC>
]])
endfunction()

# zcti_test_pbx_ca_qrc(<out> <ca-pem-out>): the same resources with a root CA
# whose key stays in the build tree (<ca-pem>.key), for the tests' server
# certificates. Only test programs carry it.
function(zcti_test_pbx_ca_qrc out ca_out)
  set(dir ${CMAKE_BINARY_DIR}/generated/test-cert)
  set(root ${dir}/test-pbx-root-ca.pem)
  zcti_make_ca(${root} "/CN=zcti test PBX Root CA" TRUE)
  file(CHMOD ${root}.key PERMISSIONS OWNER_READ OWNER_WRITE)
  zcti_throwaway_ca(${dir}/intermediate-ca.pem "/CN=Unused PBX Intermediate CA")
  set(qrc ${CMAKE_BINARY_DIR}/generated/testpbxca.qrc)
  zcti_write_pbx_ca_qrc(${qrc} ${root} ${dir}/intermediate-ca.pem)
  set(${out} ${qrc} PARENT_SCOPE)
  set(${ca_out} ${root} PARENT_SCOPE)
endfunction()

function(zcti_pbx_ca_qrc out)
  set(dir ${CMAKE_BINARY_DIR}/generated/cert)
  set(root ${ZCTI_PBX_ROOT_CA})
  if(NOT root)
    set(root ${dir}/root-ca.pem)
    zcti_throwaway_ca(${root} "/CN=Unused PBX Root CA")
  endif()
  set(intermediate ${ZCTI_PBX_INTERMEDIATE_CA})
  if(NOT intermediate)
    set(intermediate ${dir}/intermediate-ca.pem)
    zcti_throwaway_ca(${intermediate} "/CN=Unused PBX Intermediate CA")
  endif()
  set(qrc ${CMAKE_BINARY_DIR}/generated/pbxca.qrc)
  zcti_write_pbx_ca_qrc(${qrc} ${root} ${intermediate})
  set(${out} ${qrc} PARENT_SCOPE)
endfunction()
