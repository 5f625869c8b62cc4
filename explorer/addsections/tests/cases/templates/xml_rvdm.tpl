<?xml version="1.0" encoding="windows-1252"?><SEC xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="http://www.quillmark.com/qmdownloads/xml/quillmarkSEC.xsd"><MTA NAME="SUBFORMAT" CONTENT="NEW"/><HDR><AST/>
DOLMA / KELDOR / MIRVAL / VORA      RVDM <HLS>[00 00 00.00 00]</HLS> (<HLS>[Month YYYY]</HLS>)
                                    -------------------------------
Preparing Activity:  <PRA>Agency</PRA>                    [Superseding
                                    RVDM <HLS>[00 00 00.00 00]</HLS> (<HLS>[Month YYYY]</HLS>)]

<HL4><URL HREF="https://standards.example.org/rvdm-format">RVDM-000 FORMAT STANDARD</URL> for</HL4>
<HL4>RAVENDEL GUIDE MASTERS</HL4>

<HL4>References are in agreement with ORXL dated [DD Month YYYY]</HL4>
<AST/>
</HDR>
<SCN>00 00 00.00 00</SCN>

<STL>[]</STL><DTE>mm/yy</DTE><NTE><AST/><NPR>NOTE:  This specification covers the requirements for <SCP>[]</SCP>.</NPR><AST/></NTE><PRT><TTL>PART 1   GENERAL</TTL></PRT><PRT><TTL>PART 2   PRODUCTS</TTL></PRT><PRT><TTL>PART 3   EXECUTION</TTL></PRT>   <END/></SEC>