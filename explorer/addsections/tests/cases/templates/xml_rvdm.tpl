<?xml version="1.0" encoding="windows-1252"?><SEC xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="http://www.quillmark.com/qmdownloads/xml/quillmarkSEC.xsd"><MTA NAME="SUBFORMAT" CONTENT="NEW"/><BRK/><HDR><AST/><BRK/>
DOLMA / KELDOR / MIRVAL / VORA      RVDM <HLS>[00 00 00.00 00]</HLS> (<HLS>[Month YYYY]</HLS>)<BRK/>
                                    -------------------------------<BRK/>
Preparing Activity:  <PRA>Agency</PRA>                    [Superseding<BRK/>
                                    RVDM <HLS>[00 00 00.00 00]</HLS> (<HLS>[Month YYYY]</HLS>)]<BRK/>
<BRK/>
<HL4><URL HREF="https://standards.example.org/rvdm-format">RVDM-000 FORMAT STANDARD</URL> for</HL4><BRK/>
<HL4>RAVENDEL GUIDE MASTERS</HL4><BRK/>
<BRK/>
<HL4>References are in agreement with ORXL dated [DD Month YYYY]</HL4><BRK/>
<AST/><BRK/>
</HDR>
<SCN>00 00 00.00 00</SCN><BRK/>
<BRK/>
<STL>[]</STL><BRK/><DTE>mm/yy</DTE><BRK/><NTE><BRK/><AST/><BRK/><NPR>NOTE:  This specification covers the requirements for <SCP>[]</SCP>.</NPR><BRK/><AST/><BRK/></NTE><BRK/><PRT><TTL>PART 1   GENERAL</TTL><BRK/><BRK/></PRT><PRT><TTL>PART 2   PRODUCTS</TTL><BRK/><BRK/></PRT><PRT><TTL>PART 3   EXECUTION</TTL><BRK/><BRK/></PRT>   <END/><BRK/></SEC>